/*
 * Plays clips through two voice lists joined by commands. On the game thread AudioSystem tracks
 * each voice, estimates its position in Advance and passes changes on; Flush hands the collected
 * commands to Mixer::Submit. On the audio thread Mixer::Render takes the queue, applies it to its
 * own voices, mixes them into interleaved stereo and runs the limiter. The threads share the
 * queue, guarded by a mutex, and the master volume and voice count, while voice ids tie the two
 * lists together.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace ir::engine {

int16_t AudioClip::FromLevel(float level) {
  // Clamped before the conversion, since a larger level would not fit 16 bits. Levels 1 and -1
  // become plus and minus kFullScale, which Render divides out again.
  return static_cast<int16_t>(std::lrint(std::clamp(level, -1.0f, 1.0f) * kFullScale));
}

// --- AudioSource ------------------------------------------------------------------

void AudioSource::OnEnable() {
  // The flag lets this start happen once: disabling and enabling the source again does not replay
  // the clip.
  if (playOnAwake && clip && !playedOnAwake_) {
    playedOnAwake_ = true;
    Play();
  }
}

void AudioSource::OnDisable() { engine().audio().StopSource(*this, true); }
void AudioSource::OnDestroy() { engine().audio().StopSource(*this, true); }

void AudioSource::Play() {
  if (!isActiveAndEnabled() || !clip) return;
  AudioSystem& a = engine().audio();
  // Only the main voice is replaced; one-shots of this source play on. This keeps at most one main
  // voice per source, the one MainTime reports.
  a.StopSource(*this, false);
  a.Start(*this, clip, false, 1);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
  if (!isActiveAndEnabled() || !oneShot) return;
  // Nothing is stopped first, so one-shots overlap each other and the main clip.
  engine().audio().Start(*this, oneShot, true, volumeScale);
}

void AudioSource::Pause() { engine().audio().PauseSource(*this, true); }
void AudioSource::UnPause() { engine().audio().PauseSource(*this, false); }
void AudioSource::Stop() { engine().audio().StopSource(*this, true); }
bool AudioSource::isPlaying() const { return attached() ? engine().audio().IsPlaying(*this) : false; }
double AudioSource::time() const { return engine().audio().MainTime(*this); }

// --- AudioSystem (game thread) --------------------------------------------------------

namespace {
// Only the source's own volume is limited to 0..1. A muted source gets 0 but its voice still
// advances, so unmuting resumes further into the clip.
float EffectiveVolume(const AudioSource& s, float scale, float listener) {
  return s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * scale * listener;
}
}  // namespace

void AudioSystem::SetListenerPause(bool paused) {
  if (listenerPause_ == paused) return;
  listenerPause_ = paused;
  MixerCommand c;
  c.kind = MixerCommand::Kind::ListenerPause;
  c.flag = paused;
  Send(std::move(c));
}

void AudioSystem::Start(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, bool oneShot,
                        float volumeScale) {
  // Advance wraps by the frame count and MainTime divides by the sample rate, so neither may be 0
  // for a voice in the list.
  if (!clip || clip->frames() == 0 || clip->sampleRate <= 0) return;
  // The volume and pitch sent with the start are remembered, and Flush sends them again only once
  // they differ.
  Voice v{nextVoice_++, &source, clip,        0,
          oneShot,      false,   volumeScale, EffectiveVolume(source, volumeScale, listenerVolume),
          source.pitch};
  voices_.push_back(v);
  MixerCommand c;
  c.kind = MixerCommand::Kind::Start;
  c.voice = v.id;
  c.clip = clip;
  c.volume = v.sentVolume;
  c.pitch = v.sentPitch;
  c.loop = !oneShot && source.loop;
  c.ignoreListenerPause = source.ignoreListenerPause;
  Send(std::move(c));
  // A copy, so that a listener may add or remove listeners while the loop runs.
  auto listeners = onPlay;
  for (auto& f : listeners)
    if (f) f(source, *clip);
}

void AudioSystem::StopSource(const AudioSource& source, bool oneShotsToo) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.source != &source || (v.oneShot && !oneShotsToo)) return false;
    MixerCommand c;
    c.kind = MixerCommand::Kind::Stop;
    c.voice = v.id;
    Send(std::move(c));
    return true;
  });
}

void AudioSystem::PauseSource(const AudioSource& source, bool paused) {
  for (auto& v : voices_) {
    // Voices already in the wanted state are skipped and send no command. One-shots pause along
    // with the main voice.
    if (v.source != &source || v.paused == paused) continue;
    v.paused = paused;
    MixerCommand c;
    c.kind = paused ? MixerCommand::Kind::Pause : MixerCommand::Kind::Resume;
    c.voice = v.id;
    Send(std::move(c));
  }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  // The listener's pause is not considered: a source silenced by it still counts as playing.
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == &source && !v.paused; });
}

double AudioSystem::MainTime(const AudioSource& source) const {
  // Position is counted in frames: 22050 at 44100 Hz is 0.5 s into the clip, whatever the pitch.
  for (const auto& v : voices_)
    if (v.source == &source && !v.oneShot) return v.position / v.clip->sampleRate;
  return 0;
}

// Keeps the game's own account of where each voice is, so IsPlaying and MainTime need nothing back
// from the audio thread. Paused voices and those with a pitch of 0 or less stand still, as they do
// in Render.
void AudioSystem::Advance(double seconds) {
  if (seconds <= 0) return;
  std::erase_if(voices_, [&](Voice& v) {
    if (v.paused || (listenerPause_ && !v.source->ignoreListenerPause)) return false;
    float pitch = v.source->pitch;
    if (pitch <= 0) return false;
    // Half a second at pitch 2 moves a 44100 Hz clip by 44100 frames.
    v.position += seconds * static_cast<double>(pitch) * v.clip->sampleRate;
    double frames = static_cast<double>(v.clip->frames());
    if (v.position < frames) return false;
    if (!v.oneShot && v.source->loop) {
      v.position = std::fmod(v.position, frames);
      return false;
    }
    // Finished: the mixer's copy ends on its own; the stop keeps both in step.
    MixerCommand c;
    c.kind = MixerCommand::Kind::Stop;
    c.voice = v.id;
    Send(std::move(c));
    return true;
  });
}

// Sources hold plain fields that game code changes freely, so they are compared here with what was
// last sent. Changes join the batch behind the start of their voice, which has to reach the mixer
// first.
void AudioSystem::Flush() {
  for (auto& v : voices_) {
    float vol = EffectiveVolume(*v.source, v.volumeScale, listenerVolume);
    float pitch = v.source->pitch;
    if (vol != v.sentVolume || pitch != v.sentPitch) {
      v.sentVolume = vol;
      v.sentPitch = pitch;
      MixerCommand c;
      c.kind = MixerCommand::Kind::SetParams;
      c.voice = v.id;
      c.volume = vol;
      c.pitch = pitch;
      c.loop = !v.oneShot && v.source->loop;
      Send(std::move(c));
    }
  }
  if (commands_.empty()) return;
  std::vector<MixerCommand> out;
  out.swap(commands_);
  mixer_->Submit(std::move(out));
}

void AudioSystem::StopAll() {
  if (voices_.empty()) return;
  voices_.clear();
  MixerCommand c;
  c.kind = MixerCommand::Kind::StopAll;
  Send(std::move(c));
}

// --- Mixer (audio thread) -------------------------------------------------------------

void Mixer::Submit(std::vector<MixerCommand> commands) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (queued_.empty()) {
    queued_ = std::move(commands);
  } else {
    for (auto& c : commands) queued_.push_back(std::move(c));
  }
  // Keeps the queue from growing without end while Render is not taking it.
  if (queued_.size() > kBacklogToFold) FoldBacklog(queued_);
}

size_t Mixer::queuedCommands() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queued_.size();
}

void Mixer::FoldBacklog(std::vector<MixerCommand>& queue) {
  // Render applies every queued command before it mixes, so only the net
  // effect counts: the last parameters, pause state and listener pause win,
  // and a voice started and stopped within the queue leaves nothing.
  using K = MixerCommand::Kind;
  // Positions in the queue of the commands that still count for one voice.
  struct VoiceCommands {
    std::optional<size_t> start, params, pause;
  };
  std::vector<bool> dropped(queue.size(), false);
  std::unordered_map<uint64_t, VoiceCommands> voices;
  std::optional<size_t> listenerPause;
  // The older command is dropped and the newest keeps its own place, which is after the voice's
  // start.
  auto supersede = [&dropped](std::optional<size_t>& slot, size_t i) {
    if (slot) dropped[*slot] = true;
    slot = i;
  };
  for (size_t i = 0; i < queue.size(); ++i) {
    const MixerCommand& c = queue[i];
    switch (c.kind) {
      case K::Start: voices[c.voice] = VoiceCommands{i, {}, {}}; break;
      case K::Stop: {
        auto it = voices.find(c.voice);
        if (it == voices.end()) break;  // a voice the renderer holds: the stop stays
        // Once the voice stops, its earlier parameters and pauses no longer matter, even if it
        // started before this queue.
        for (auto slot : {it->second.params, it->second.pause})
          if (slot) dropped[*slot] = true;
        // Start, SetParams and Stop of one voice all vanish when they lie in the same queue.
        if (it->second.start) {
          dropped[*it->second.start] = true;
          dropped[i] = true;
        }
        voices.erase(it);
        break;
      }
      case K::Pause:
      case K::Resume: supersede(voices[c.voice].pause, i); break;
      case K::SetParams: supersede(voices[c.voice].params, i); break;
      case K::ListenerPause: supersede(listenerPause, i); break;
      case K::StopAll:
        // Every voice ends here; the listener's pause state carries on.
        for (size_t j = 0; j < i; ++j)
          if (queue[j].kind != K::ListenerPause) dropped[j] = true;
        voices.clear();
        break;
    }
  }
  // Closes the gaps in place and keeps the order of the commands that remain.
  size_t kept = 0;
  for (size_t i = 0; i < queue.size(); ++i)
    if (!dropped[i]) queue[kept++] = std::move(queue[i]);
  queue.resize(kept);
}

void Mixer::Render(float* out, size_t frames, int sampleRate) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only a swap happens under the lock, so Submit waits briefly. taken_ was emptied by the last
    // call, so the queue starts over empty.
    taken_.swap(queued_);
  }
  for (auto& c : taken_) {
    using K = MixerCommand::Kind;
    auto find = [&](uint64_t id) {
      return std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
    };
    switch (c.kind) {
      case K::Start:
        voices_.push_back(Voice{c.voice, c.clip, 0, c.volume, c.pitch, c.loop, false, c.ignoreListenerPause});
        break;
      case K::Stop:
        // A voice that already ended here is simply not found; AudioSystem::Advance still sends a
        // stop for it.
        if (auto it = find(c.voice); it != voices_.end()) voices_.erase(it);
        break;
      case K::Pause:
      case K::Resume:
        if (auto it = find(c.voice); it != voices_.end()) it->paused = c.kind == K::Pause;
        break;
      case K::SetParams:
        if (auto it = find(c.voice); it != voices_.end()) {
          it->volume = c.volume;
          it->pitch = c.pitch;
          it->loop = c.loop;
        }
        break;
      case K::ListenerPause: listenerPaused_ = c.flag; break;
      case K::StopAll: voices_.clear(); break;
    }
  }
  taken_.clear();  // keeps its capacity; the clips are released here, not under the lock

  // Voices add to the buffer, so it must start at zero. It holds two floats per frame.
  std::fill(out, out + frames * 2, 0.0f);
  if (sampleRate > 0) {
    float master = masterVolume_.load();
    for (auto& v : voices_) {
      if (v.paused || (listenerPaused_ && !v.ignoreListenerPause) || v.pitch <= 0) continue;
      const AudioClip& clip = *v.clip;
      const size_t n = clip.frames();
      const int ch = clip.channels == 2 ? 2 : 1;
      // Source frames per output frame: a 22050 Hz clip at 44100 Hz output and pitch 1 moves by
      // 0.5.
      const double step = static_cast<double>(clip.sampleRate) / sampleRate * static_cast<double>(v.pitch);
      const float gain = v.volume * master * kHeadroom;
      // A clip may have a length but no samples; its voice then runs through the time without
      // adding sound.
      const bool silent = clip.samples.empty();
      const float pcmGain = gain / AudioClip::kFullScale;
      for (size_t f = 0; f < frames; ++f) {
        if (v.position >= static_cast<double>(n)) {
          if (!v.loop) break;
          // Wrapping keeps the part beyond the end, so a loop does not drift. The check comes
          // before the samples are read, which keeps i0 below n.
          v.position = std::fmod(v.position, static_cast<double>(n));
        }
        if (silent) {
          v.position += step;
          continue;
        }
        size_t i0 = static_cast<size_t>(v.position);
        // The last frame blends towards the first one in a loop and otherwise repeats itself.
        // Position 10.25 mixes three quarters of frame 10 with a quarter of frame 11.
        size_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
        float t = static_cast<float>(v.position - static_cast<double>(i0));
        float l, r;
        auto at = [&clip](size_t i) { return static_cast<float>(clip.samples[i]); };
        if (ch == 1) {
          l = r = at(i0) + (at(i1) - at(i0)) * t;
        } else {
          l = at(2 * i0) + (at(2 * i1) - at(2 * i0)) * t;
          r = at(2 * i0 + 1) + (at(2 * i1 + 1) - at(2 * i0 + 1)) * t;
        }
        out[2 * f] += l * pcmGain;
        out[2 * f + 1] += r * pcmGain;
        v.position += step;
      }
    }
    // Looping voices may end the block past their last frame; the next block wraps them.
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->frames()); });
    if (limiter_.rate != sampleRate) limiter_.Reset(sampleRate);
    limiter_.Process(out, frames);
  }
  activeVoices_.store(voices_.size());
}

void Mixer::Limiter::Reset(int sampleRate) {
  rate = sampleRate;
  // At least one slot, since Process indexes the ring modulo this number.
  look = std::max<size_t>(1, static_cast<size_t>(std::lround(kLookAheadSeconds * sampleRate)));
  pos = 0;
  need.assign(look, 1.0f);
  held.assign(look, 1.0f);
  left.assign(look, 0.0f);
  right.assign(look, 0.0f);
  // Must equal the sum of held, which starts as all ones; Process only adjusts it by differences.
  heldSum = static_cast<double>(look);
  env = 1;
  // The share of the remaining distance to 1 regained per frame: after kReleaseSeconds about 37%
  // of a reduction is left.
  release = static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * sampleRate)));
}

void Mixer::Limiter::Process(float* out, size_t frames) {
  for (size_t f = 0; f < frames; ++f) {
    const float l = out[2 * f], r = out[2 * f + 1];
    const float peak = std::max(std::fabs(l), std::fabs(r));
    // The gain this frame needs by itself: a peak of twice the ceiling needs 0.5.
    need[pos] = peak > kCeiling ? kCeiling / peak : 1.0f;
    left[pos] = l;
    right[pos] = r;
    // The gain of the frame `look` - 1 behind: no higher than what any
    // frame from it to the newest needs, recovering slowly after a peak.
    const float lowest = *std::min_element(need.begin(), need.end());
    env = std::min(lowest, env + (1.0f - env) * release);
    // A running sum over the last `look` gains, updated before the oldest is overwritten. Their
    // average turns a sudden drop into a ramp: with four slots, 1, 1, 1 and 0.5 give 0.875. Each
    // averaged gain already respects the frame about to leave, so the average does too.
    heldSum += static_cast<double>(env) - static_cast<double>(held[pos]);
    held[pos] = env;
    const float gain = std::min(1.0f, static_cast<float>(heldSum / static_cast<double>(look)));
    // The slot written next holds the oldest frame, so the output lags by look - 1 frames; with a
    // single slot there is no delay.
    const size_t oldest = (pos + 1) % look;
    // The clamp only guards against rounding: the gain already keeps it in.
    out[2 * f] = std::clamp(left[oldest] * gain, -kCeiling, kCeiling);
    out[2 * f + 1] = std::clamp(right[oldest] * gain, -kCeiling, kCeiling);
    pos = oldest;
  }
}

}  // namespace ir::engine
