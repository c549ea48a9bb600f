#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace ir::content::synth {

// Small stereo room reverb: four damped feedback combs and two all-passes per side (the classic
// Schroeder layout), with slightly different delays left and right for width. It gives the music
// and a few effects some space at a cost of a dozen multiply-adds per sample.
class Reverb {
public:
  // `roomSize` 0..1 sets the tail length, `damping` 0..1 how quickly high frequencies die away.
  Reverb(float roomSize, float damping);
  // Feeds one mono sample in and returns the wet left and right samples.
  std::pair<float, float> Process(float in);

private:
  struct Comb {
    std::vector<float> line;
    std::size_t pos = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> line;
    std::size_t pos = 0;
  };
  float CombStep(Comb& comb, float in);
  static float AllPassStep(AllPass& pass, float in);

  float feedback_;
  float damp_;
  std::vector<Comb> combsL_;
  std::vector<Comb> combsR_;
  std::vector<AllPass> passesL_;
  std::vector<AllPass> passesR_;
};

}  // namespace ir::content::synth
