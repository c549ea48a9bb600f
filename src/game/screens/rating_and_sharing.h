#pragma once
// The rating and sharing service of the game (IRatingAndSharing): lives as
// long as the process, registered in the service registry, and serves the
// rating prompt and share component of the main scene built last (each
// scene load builds them again and attaches them; a component leaving with
// its scene detaches itself). While none is attached it answers as
// AbsentRatingAndSharing does.
#include "game/rating/i_rating_and_sharing.h"

namespace ir::game {

class GeneralSharing;
class RateUs;

class RatingAndSharing final : public IRatingAndSharing {
public:
  explicit RatingAndSharing(platform::Trace& trace) : absent_(trace) {}
  // A scene that outlives the service (the registry and the scenes end in
  // no set order at exit) keeps components that must not call back into it.
  ~RatingAndSharing() override;
  RatingAndSharing(const RatingAndSharing&) = delete;
  RatingAndSharing& operator=(const RatingAndSharing&) = delete;

  void Attach(RateUs* rateUs);
  void Attach(GeneralSharing* sharing);
  void Detach(const RateUs* rateUs);
  void Detach(const GeneralSharing* sharing);

  void EnableRateUsPopup() override;
  bool RateUsOnBack() override;
  void OnAndroidMediaSharingClick() override;
  void OniOSMediaSharingClick() override;

private:
  AbsentRatingAndSharing absent_;
  RateUs* rateUs_ = nullptr;
  GeneralSharing* sharing_ = nullptr;
};

}  // namespace ir::game
