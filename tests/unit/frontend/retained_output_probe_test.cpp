// The probe that decides whether frames may be drawn in part: a back buffer
// that survives the present passes after three frames; one the driver swaps
// for another (black, or the same picture unmarked or with an older mark)
// fails on the frame it happens. A software renderer on a surface stands in
// for the window; "presenting" swaps the surface's pixels as a driver would.
#include "frontend/sdl/retained_output_probe.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "unit/frontend/software_output.h"

#include <optional>
#include <vector>

namespace {

constexpr int kProbeW = 64, kProbeH = 36;

enum class Driver { Keeps, HandsBackBlack, HandsBackOlderFrame };

struct ProbeOutput : ir::frontend::testing::SoftwareOutput {
  ProbeOutput() : SoftwareOutput(kProbeW, kProbeH) {}
};

// Draws the same picture every frame (the loading screen does), marks it,
// "presents" it as the driver would and returns the probe's answer per frame.
std::vector<std::optional<bool>> RunProbe(Driver driver, int frames) {
  ProbeOutput out;
  ir::frontend::RetainedOutputProbe probe;
  std::vector<Uint8> previousMarked;
  std::vector<std::optional<bool>> answers;
  for (int f = 0; f < frames; ++f) {
    SDL_SetRenderDrawColor(out.renderer, 200, 120, 40, 255);
    SDL_RenderClear(out.renderer);
    const std::vector<Uint8> unmarked = out.Pixels();
    probe.BeforePresent(out.renderer);
    const std::vector<Uint8> marked = out.Pixels();
    SDL_RenderPresent(out.renderer);
    if (driver == Driver::HandsBackBlack) {
      out.SetPixels(std::vector<Uint8>(marked.size(), 0));
    } else if (driver == Driver::HandsBackOlderFrame) {
      // Two buffers drawn alike: the other one holds the last frame's mark
      // (or, at first, the picture without one).
      out.SetPixels(previousMarked.empty() ? unmarked : previousMarked);
    }
    previousMarked = marked;
    answers.push_back(probe.AfterPresent(out.renderer));
  }
  return answers;
}

TEST(RetainedOutputProbe, AnswersOnTheFrameThatSettlesIt) {
  struct Case {
    Driver driver;
    std::vector<std::optional<bool>> answers;
  };
  const Case cases[] = {
      {Driver::Keeps, {std::nullopt, std::nullopt, true, std::nullopt, std::nullopt}},
      {Driver::HandsBackBlack, {false, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
      {Driver::HandsBackOlderFrame, {false, std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(RunProbe(c.driver, 5), c.answers) << "driver " << static_cast<int>(c.driver);
}

TEST(RetainedOutputProbe, AnOlderMarkedFrameIsNotTakenForThisOne) {
  // A driver that loses nothing on the first present but then hands back
  // the frame before: the second frame's mark differs from the first's.
  ProbeOutput out;
  ir::frontend::RetainedOutputProbe probe;
  SDL_SetRenderDrawColor(out.renderer, 10, 20, 30, 255);
  SDL_RenderClear(out.renderer);
  probe.BeforePresent(out.renderer);
  const std::vector<Uint8> first = out.Pixels();
  SDL_RenderPresent(out.renderer);
  EXPECT_EQ(probe.AfterPresent(out.renderer), std::nullopt);
  SDL_RenderClear(out.renderer);
  probe.BeforePresent(out.renderer);
  SDL_RenderPresent(out.renderer);
  out.SetPixels(first);
  EXPECT_EQ(probe.AfterPresent(out.renderer), false);
}

TEST(RetainedOutputProbe, MarksOnlyNudgeBlueAndKeepTheDrawingState) {
  ProbeOutput out;
  ir::frontend::RetainedOutputProbe probe;
  SDL_SetRenderDrawColor(out.renderer, 200, 120, 40, 255);
  SDL_RenderClear(out.renderer);
  const std::vector<Uint8> before = out.Pixels();
  SDL_SetRenderDrawColor(out.renderer, 1, 2, 3, 4);
  SDL_SetRenderDrawBlendMode(out.renderer, SDL_BLENDMODE_ADD);
  const SDL_Rect clip{5, 5, 10, 10};
  SDL_RenderSetClipRect(out.renderer, &clip);
  probe.BeforePresent(out.renderer);

  const std::vector<Uint8> after = out.Pixels();
  int changed = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++changed;
    EXPECT_EQ(i % 4, 2u) << "byte " << i << " is not a blue channel";
    EXPECT_LE(std::abs(before[i] - after[i]), 3) << "byte " << i;
  }
  EXPECT_EQ(changed, 3);  // centre and two corners, outside the clip too

  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawColor(out.renderer, &r, &g, &b, &a);
  EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{1, 2, 3, 4}));
  SDL_BlendMode blend{};
  SDL_GetRenderDrawBlendMode(out.renderer, &blend);
  EXPECT_EQ(blend, SDL_BLENDMODE_ADD);
  SDL_Rect now{};
  SDL_RenderGetClipRect(out.renderer, &now);
  EXPECT_TRUE(SDL_RectEquals(&now, &clip));
}

}  // namespace
