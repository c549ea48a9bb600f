#pragma once
// The SDL audio device that pulls the engine's mixer: 48 kHz stereo float
// asked for, whatever rate the device takes used (the mixer resamples). No
// device, or an audio system that does not start, is logged and the game
// plays silent; when the open device goes away (headphones unplugged) the
// default device is opened in its place, and a device that appears while
// none is open is taken.
#include <SDL.h>

#include <atomic>

namespace ir::platform {
class Logger;
}

namespace ir::engine {
class Mixer;
}

namespace ir::frontend {

class AudioOutput {
public:
  explicit AudioOutput(platform::Logger& log);
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput();

  void Attach(engine::Mixer* mixer);
  // SDL_AUDIODEVICEADDED / SDL_AUDIODEVICEREMOVED.
  void HandleDeviceEvent(const SDL_AudioDeviceEvent& e);

  bool isOpen() const { return device_ != 0; }
  int sampleRate() const { return rate_; }

private:
  static void Callback(void* user, Uint8* stream, int len);
  bool Open();
  void Close();

  platform::Logger* log_;
  bool started_ = false;
  bool silentLogged_ = false;  // the "dummy" driver was reported
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  std::atomic<engine::Mixer*> mixer_{nullptr};
};

}  // namespace ir::frontend
