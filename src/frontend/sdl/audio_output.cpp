#include "frontend/sdl/audio_output.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/audio.h"
#include "platform/log.h"

namespace ir::frontend {

AudioOutput::AudioOutput(platform::Logger& log) : log_(&log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_->Warning(fmt::format("frontend: no audio ({}); the game plays silent", SDL_GetError()));
    return;
  }
  started_ = true;
  Open();
}

AudioOutput::~AudioOutput() {
  Close();
  if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::Callback(void* user, Uint8* stream, int len) {
  auto* self = static_cast<AudioOutput*>(user);
  engine::Mixer* mixer = self->mixer_.load();
  const size_t frames = static_cast<size_t>(len) / (2 * sizeof(float));
  if (!mixer) {
    std::memset(stream, 0, static_cast<size_t>(len));
    return;
  }
  mixer->Render(reinterpret_cast<float*>(stream), frames, self->rate_);
}

bool AudioOutput::Open() {
  if (!started_ || device_ != 0) return device_ != 0;
  // SDL's "dummy" driver throws every buffer away, yet its thread would
  // still call the mixer for each one: with nothing to hear, nothing is mixed.
  if (const char* driver = SDL_GetCurrentAudioDriver(); driver && std::strcmp(driver, "dummy") == 0) {
    if (!silentLogged_)
      log_->Info("frontend: the audio driver is \"dummy\", which plays nothing; the game plays silent");
    silentLogged_ = true;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec got{};
  // Only the rate may differ; SDL converts format and channels for us.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    log_->Warning(fmt::format("frontend: no audio device ({}); the game plays silent", SDL_GetError()));
    return false;
  }
  rate_ = got.freq;
  log_->Info(fmt::format("frontend: audio device open at {} Hz", rate_));
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void AudioOutput::Attach(engine::Mixer* mixer) {
  // The callback reads the pointer once per buffer; locking makes sure it is
  // not inside a Render of the old mixer when this returns.
  if (device_ != 0) SDL_LockAudioDevice(device_);
  mixer_.store(mixer);
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void AudioOutput::HandleDeviceEvent(const SDL_AudioDeviceEvent& e) {
  if (!started_ || e.iscapture) return;
  if (e.type == SDL_AUDIODEVICEREMOVED && e.which == device_ && device_ != 0) {
    log_->Warning("frontend: the audio device went away; opening the default device");
    Close();
    Open();
  } else if (e.type == SDL_AUDIODEVICEADDED && device_ == 0) {
    Open();
  }
}

}  // namespace ir::frontend
