#pragma once
// The audio model. Game side (main thread): AudioClip data, AudioSource
// components and the AudioSystem that owns their voices' state. Device side
// (any thread): the Mixer the frontend's audio callback pulls.
//
// The game-side state is the truth the game sees: a voice advances by the
// frame's unscaled time x pitch (the listener pause and a source's Pause stop
// it) and a non-looping voice that reaches its clip's end stops, so
// isPlaying() and time() are exact per frame, headless or not. Each frame
// (step 6) the AudioSystem sends the frame's changes (start, stop, pause,
// volume/pitch, listener pause) to the Mixer as commands under the mixer's
// lock; the Mixer renders its own copy of the voices, so the audio thread
// never touches game objects and the game thread never waits for a render.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/behaviour.h"

namespace ir::engine {

// 16-bit PCM samples, interleaved when stereo. Sixteen bits are all a
// listener hears of a clip and take half the memory of float samples (the
// music loops are long).
struct AudioClip {
  // A sample's value at full scale: the mixer hears value / kFullScale.
  static constexpr float kFullScale = 32767.0f;
  // The sample of a level in [-1, 1] (beyond it, clipped).
  static int16_t FromLevel(float level);

  std::string name;
  int sampleRate = 44100;
  int channels = 1;  // 1 or 2
  std::vector<int16_t> samples;
  // A clip known only by its length (where nothing is heard, as in headless
  // runs): with no samples it plays silent for this many frames, so every
  // source keeps the state and timing it has with sound.
  size_t silentFrames = 0;

  size_t frames() const {
    if (samples.empty()) return silentFrames;
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
  }
  double length() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }
};

class AudioSystem;

class AudioSource : public Behaviour {
public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback rate; 0 or less holds the voice still
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  bool ignoreListenerPause = false;

  // Restarts the source's clip from the start (one-shots keep playing).
  void Play();
  // Plays the clip once over whatever the source plays; volumeScale
  // multiplies the source volume.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // The clip or a one-shot is playing (a paused source is not playing; a
  // source held by the listener pause still is).
  bool isPlaying() const;
  // Seconds into the main clip.
  double time() const;

protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  bool playedOnAwake_ = false;
};

// A command for the mixer's copy of the voices.
struct MixerCommand {
  enum class Kind { Start, Stop, Pause, Resume, SetParams, ListenerPause, StopAll } kind = Kind::Start;
  uint64_t voice = 0;
  std::shared_ptr<const AudioClip> clip;
  double startFrame = 0;
  float volume = 1, pitch = 1;
  bool loop = false, ignoreListenerPause = false, flag = false;
};

// Renders the voices to interleaved stereo float. Thread-safe: Render may run
// on the audio thread while the game thread Submits; both take the same
// mutex for the hand-over only (Render swaps the queued commands out, then
// mixes without the lock).
class Mixer {
public:
  // The frontend's audio callback: fills frames x 2 floats (L, R) at
  // sampleRate, resampling each clip (linear) and applying pitch and volume.
  // The voices are summed kHeadroom below their own level, then a
  // look-ahead limiter keeps every sample within kCeiling: no mix of the
  // game's sounds clips. Silence when nothing plays.
  void Render(float* out, size_t frames, int sampleRate);  // out: interleaved stereo

  // The mix bus gain (-6 dB): room for several loud sounds at once before
  // the limiter has to act.
  static constexpr float kHeadroom = 0.5f;
  // The limiter's ceiling (-1 dBFS, the level the game's clips peak at).
  static constexpr float kCeiling = 0.891f;
  // The limiter looks this far ahead (the output's latency) ...
  static constexpr double kLookAheadSeconds = 0.001;
  // ... and lets its gain recover with this time constant.
  static constexpr double kReleaseSeconds = 0.1;
  void Submit(std::vector<MixerCommand> commands);
  float masterVolume() const { return masterVolume_.load(); }
  void SetMasterVolume(float v) { masterVolume_.store(v); }
  // Voices the render thread currently holds (after its last Render).
  size_t activeVoices() const { return activeVoices_.load(); }
  // Commands submitted and not yet taken by a Render.
  size_t queuedCommands();

  // When nobody renders (a headless game, no audio device, a device gone
  // for a while) commands would pile up without end: past this many, the
  // queue is folded to its net effect (a voice started and stopped since the
  // last Render leaves nothing), which is as small as what would be sounding.
  static constexpr size_t kBacklogToFold = 256;

private:
  static void FoldBacklog(std::vector<MixerCommand>& queue);

  struct Voice {
    uint64_t id;
    std::shared_ptr<const AudioClip> clip;
    double position;  // in clip frames
    float volume, pitch;
    bool loop, paused, ignoreListenerPause;
  };

  // A brick-wall limiter with look-ahead. For each frame it needs the gain
  // that keeps the frame under kCeiling; the gain it applies is the mean,
  // over `look` frames, of the smallest need in the `look` frames ahead
  // (with a slow recovery), so it is never above any frame's need and moves
  // smoothly. The output is `look` - 1 frames late. Owned by the rendering thread.
  struct Limiter {
    int rate = 0;
    size_t look = 1, pos = 0;
    std::vector<float> need, held, left, right;
    double heldSum = 1;
    float env = 1, release = 1;
    void Reset(int sampleRate);
    void Process(float* out, size_t frames);  // out: interleaved stereo
  };

  std::mutex mutex_;
  Limiter limiter_;
  std::vector<MixerCommand> queued_;
  // Owned by the rendering thread.
  std::vector<MixerCommand> taken_;
  std::vector<Voice> voices_;
  bool listenerPaused_ = false;
  std::atomic<float> masterVolume_{1};
  std::atomic<size_t> activeVoices_{0};
};

// Game-side voices. One per engine.
class AudioSystem {
public:
  explicit AudioSystem(Mixer& mixer) : mixer_(&mixer) {}

  // The global listener pause (the design's AudioListener.pause).
  void SetListenerPause(bool paused);
  bool listenerPause() const { return listenerPause_; }
  float listenerVolume = 1;

  // Called for every started clip or one-shot: (source, clip) - for traces.
  std::vector<std::function<void(const AudioSource&, const AudioClip&)>> onPlay;

  // --- Used by AudioSource ----------------------------------------------------
  void Start(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, bool oneShot, float volumeScale);
  void StopSource(const AudioSource& source, bool oneShotsToo);
  void PauseSource(const AudioSource& source, bool paused);
  bool IsPlaying(const AudioSource& source) const;
  double MainTime(const AudioSource& source) const;
  size_t voiceCount() const { return voices_.size(); }

  // --- Engine side --------------------------------------------------------------
  // Step 6: advances the voices by the frame's unscaled seconds (before the
  // frame's destruction and scene switch) ...
  void Advance(double unscaledSeconds);
  // ... and, last in the frame, sends the frame's commands to the mixer.
  void Flush();
  void StopAll();

private:
  struct Voice {
    uint64_t id;
    const AudioSource* source;
    std::shared_ptr<const AudioClip> clip;
    double position;  // frames
    bool oneShot, paused;
    float volumeScale;
    float sentVolume, sentPitch;
  };
  void Send(MixerCommand c) { commands_.push_back(std::move(c)); }

  Mixer* mixer_;
  std::vector<Voice> voices_;
  std::vector<MixerCommand> commands_;
  uint64_t nextVoice_ = 1;
  bool listenerPause_ = false;
};

}  // namespace ir::engine
