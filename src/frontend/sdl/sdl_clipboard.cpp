/*
 * Passes text to SDL's clipboard and turns the status into an error text, empty on success.
 */
#include "frontend/sdl/sdl_clipboard.h"

#include <SDL.h>

namespace ir::frontend {

std::string SdlClipboard::SetText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return {};
  const char* error = SDL_GetError();
  return error && *error ? error : "SDL could not set the clipboard";
}

}  // namespace ir::frontend
