// The audio output with SDL's "dummy" driver, which throws every buffer
// away: no device is opened (its thread would only keep the mixer busy) and
// the log says the game plays silent.
#if __has_include(<SDL.h>)
#include <SDL.h>
#endif
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#if __has_include(<SDL.h>)
#include "frontend/sdl/audio_output.h"
#endif
#include "platform/log.h"

namespace {

TEST(FrontendAudioOutput, TheDummyDriverOpensNoDeviceAndSaysSo) {
#if !__has_include(<SDL.h>)
  GTEST_SKIP() << "built without the SDL frontend";
#else
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ir::platform::Logger log;
  auto capture = std::make_shared<ir::platform::CaptureSink>();
  log.AddSink(capture);
  {
    ir::frontend::AudioOutput audio(log);
    EXPECT_FALSE(audio.isOpen());
    // A device that appears later is not taken either, nor reported again.
    SDL_AudioDeviceEvent added{};
    added.type = SDL_AUDIODEVICEADDED;
    audio.HandleDeviceEvent(added);
    EXPECT_FALSE(audio.isOpen());
  }
  unsetenv("SDL_AUDIODRIVER");
  int reported = 0;
  for (const std::string& line : capture->Lines())
    reported +=
        line.find("the audio driver is \"dummy\", which plays nothing; the game plays silent") != std::string::npos;
  EXPECT_EQ(reported, 1);
#endif
}

}  // namespace
