// Prints the text on the display's clipboard (SDL's view of it, as the game
// sets it) and exits 0; exits 1 when there is no text, 2 when SDL cannot
// start on the display.
//   ir_e2e_clipboard_read
#include <SDL.h>

#include <cstdio>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "clipboard_read: SDL did not start: %s\n", SDL_GetError());
    return 2;
  }
  int status = 1;
  if (SDL_HasClipboardText()) {
    char* text = SDL_GetClipboardText();
    if (text && *text) {
      std::fputs(text, stdout);
      status = 0;
    }
    SDL_free(text);
  }
  SDL_Quit();
  return status;
}
