/*
 * Turns a mono signal into a stereo tail: each sample feeds parallel combs whose sum then runs
 * through two all-passes in series, separately for each side. The delay lines keep their state
 * between calls, so samples must arrive in order and one object serves one stream. Only the wet
 * signal comes back; the caller adds the dry one.
 */
#include "content/audio/reverb.h"

#include <algorithm>
#include <array>

namespace ir::content::synth {

namespace {

// Delay lengths in samples at 48 kHz (mutually prime, so the echoes do not pile up).
constexpr std::array<std::size_t, 4> kCombDelays{1693, 1759, 1623, 1549};
constexpr std::array<std::size_t, 2> kPassDelays{557, 241};
constexpr std::size_t kStereoSpread = 25;

}  // namespace

// Feedback stays within 0.70 to 0.96, below 1, so the tail dies away; a room of 0.55 gives 0.843.
Reverb::Reverb(float roomSize, float damping)
    : feedback_(0.70f + 0.26f * std::clamp(roomSize, 0.0f, 1.0f)),
      damp_(0.05f + 0.6f * std::clamp(damping, 0.0f, 1.0f)) {
  for (std::size_t d : kCombDelays) {
    combsL_.push_back(Comb{std::vector<float>(d, 0.0f)});
    combsR_.push_back(Comb{std::vector<float>(d + kStereoSpread, 0.0f)});
  }
  for (std::size_t d : kPassDelays) {
    passesL_.push_back(AllPass{std::vector<float>(d, 0.0f)});
    passesR_.push_back(AllPass{std::vector<float>(d + kStereoSpread, 0.0f)});
  }
}

float Reverb::CombStep(Comb& comb, float in) {
  const float out = comb.line[comb.pos];
  // The low-pass sits inside the feedback path, so each trip round the line loses more treble.
  comb.store = out * (1.0f - damp_) + comb.store * damp_;
  comb.line[comb.pos] = in + comb.store * feedback_;
  comb.pos = comb.pos + 1 == comb.line.size() ? 0 : comb.pos + 1;
  return out;
}

float Reverb::AllPassStep(AllPass& pass, float in) {
  const float delayed = pass.line[pass.pos];
  const float out = delayed - in;
  pass.line[pass.pos] = in + delayed * 0.5f;
  pass.pos = pass.pos + 1 == pass.line.size() ? 0 : pass.pos + 1;
  return out;
}

std::pair<float, float> Reverb::Process(float in) {
  const float x = in * 0.25f;
  float l = 0.0f;
  float r = 0.0f;
  for (std::size_t i = 0; i < combsL_.size(); ++i) {
    l += CombStep(combsL_[i], x);
    r += CombStep(combsR_[i], x);
  }
  for (std::size_t i = 0; i < passesL_.size(); ++i) {
    l = AllPassStep(passesL_[i], l);
    r = AllPassStep(passesR_[i], r);
  }
  return {l, r};
}

}  // namespace ir::content::synth
