// The least a frame can cost: a window (1280 x 720 unless --size) with the
// renderer SDL picks, cleared, one line of text drawn (its texture made
// once), presented. Prints
// the process CPU time per presented frame (every thread counts: Mesa's
// software GL draws on worker threads) and when the first frame was presented.
//   bare_sdl [--frames N] [--fps F] [--size WxH]
//     N frames (default 300), vsync off; with --fps, paced to F frames a
//     second as the game paces itself (sleeping between frames), else as
//     fast as they come; --size gives the window's size (the game's window
//     size, so both shade the same pixels). The window's size as made is
//     printed (a screen smaller than asked may shrink it).
#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// "WxH" with each side 1..16384; false when the text is anything else.
bool ParseSize(const char* text, int& width, int& height) {
  const std::string s(text);
  const std::size_t x = s.find('x');
  if (x == std::string::npos || x == 0 || x + 1 == s.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (i != x && (s[i] < '0' || s[i] > '9')) return false;
  if (x > 5 || s.size() - x - 1 > 5) return false;
  width = std::stoi(s.substr(0, x));
  height = std::stoi(s.substr(x + 1));
  return width >= 1 && width <= 16384 && height >= 1 && height <= 16384;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  int fps = 0;
  int width = 1280;
  int height = 720;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--fps") == 0 && i + 1 < argc) {
      fps = std::atoi(argv[++i]);
      if (fps <= 0) {
        std::fprintf(stderr, "bare_sdl: --fps must be a positive number\n");
        return 2;
      }
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (!ParseSize(argv[++i], width, height)) {
        std::fprintf(stderr, "bare_sdl: --size must be WxH (each side 1..16384), not \"%s\"\n", argv[i]);
        return 2;
      }
    } else {
      std::fprintf(stderr, "usage: bare_sdl [--frames N] [--fps F] [--size WxH]\n");
      return 2;
    }
  }
  if (frames <= 0) {
    std::fprintf(stderr, "bare_sdl: --frames must be a positive number\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bare_sdl: SDL did not start: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare_sdl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 32);
  if (!window || !renderer || !font) {
    std::fprintf(stderr, "bare_sdl: no window, renderer or font: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "Iron Rampart 0123456789", SDL_Color{255, 255, 255, 255});
  SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, surface);
  const SDL_Rect dst{100, 100, surface->w, surface->h};
  SDL_FreeSurface(surface);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);

  const double start = CpuSeconds();
  timespec firstPresent{};
  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  for (int f = 0; f < frames; ++f) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 30, 60, 90, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, text, nullptr, &dst);
    SDL_RenderPresent(renderer);
    if (f == 0) clock_gettime(CLOCK_REALTIME, &firstPresent);
    if (fps > 0) {
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
      std::this_thread::sleep_until(next);
    }
  }
  const double cpu = CpuSeconds() - start;
  int shownWidth = 0;
  int shownHeight = 0;
  SDL_GetWindowSize(window, &shownWidth, &shownHeight);
  std::printf("bare_sdl: renderer %s, window %dx%d, %d frames, process CPU %.3f ms per frame\n", info.name, shownWidth,
              shownHeight, frames, cpu * 1000.0 / frames);
  // Unix time of the first present: the start-up bench subtracts its launch time.
  std::printf("bare_sdl: first frame presented at %.6f\n",
              static_cast<double>(firstPresent.tv_sec) + static_cast<double>(firstPresent.tv_nsec) / 1e9);
  SDL_DestroyTexture(text);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
