#pragma once
// Finds out whether a window's renderer keeps the picture in its back buffer
// after presenting it. Drivers differ (a copying swap keeps it, a flipping
// one hands back an older buffer or garbage), and none of SDL's calls says
// which, so the probe rides on the game's first frames: before each of the
// first three presents it nudges the blue of three pixels (centre and two
// corners) by 1, 2 or 3 steps, a change nobody can see, and reads them back
// after the present. A driver with two or three buffers hands back an older
// picture, whose pixels carry another nudge or none.
//
// The frames it marks must be drawn whole (the next frame repaints the
// nudged pixels).
#include <SDL.h>

#include <array>
#include <optional>

namespace ir::frontend {

class RetainedOutputProbe {
public:
  static constexpr int kFrames = 3;

  // Marks the frame just drawn; call right before presenting it. Does
  // nothing once the verdict is in.
  void BeforePresent(SDL_Renderer* renderer);
  // Reads the marks back after the present. Returns the verdict once, on
  // the frame that settles it (a mark lost or unreadable, or the last one
  // kept), and nothing before or after.
  std::optional<bool> AfterPresent(SDL_Renderer* renderer);

  bool done() const { return done_; }

private:
  struct Mark {
    SDL_Point at{};
    SDL_Color colour{};
  };
  void Settle(bool kept);

  std::array<Mark, 3> marks_{};
  int frame_ = 0;  // probe frames presented so far
  bool marked_ = false;
  bool done_ = false;
  std::optional<bool> unreported_;
};

}  // namespace ir::frontend
