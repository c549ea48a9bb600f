/*
 * Passes rating and sharing calls to the attached scene components, or to `absent_` while there
 * are none. Attach links both ways, setting the pointer here and the component's `service`, so
 * whichever side ends first has to clear the other's pointer.
 */
#include "game/screens/rating_and_sharing.h"

#include "game/screens/general_sharing.h"
#include "game/screens/rate_us.h"

namespace ir::game {

RatingAndSharing::~RatingAndSharing() {
  if (rateUs_) rateUs_->service = nullptr;
  if (sharing_) sharing_->service = nullptr;
}

void RatingAndSharing::Attach(RateUs* rateUs) {
  if (!rateUs) return;
  rateUs_ = rateUs;
  rateUs->service = this;
}

void RatingAndSharing::Attach(GeneralSharing* sharing) {
  if (!sharing) return;
  sharing_ = sharing;
  sharing->service = this;
}

void RatingAndSharing::Detach(const RateUs* rateUs) {
  // A new scene's prompt may attach before the old one is destroyed. The comparison keeps the old
  // prompt's late Detach from clearing the new pointer.
  if (rateUs_ == rateUs) rateUs_ = nullptr;
}

void RatingAndSharing::Detach(const GeneralSharing* sharing) {
  if (sharing_ == sharing) sharing_ = nullptr;
}

void RatingAndSharing::EnableRateUsPopup() {
  if (rateUs_)
    rateUs_->EnableRateUsPopup();
  else
    absent_.EnableRateUsPopup();
}

bool RatingAndSharing::RateUsOnBack() { return rateUs_ ? rateUs_->OnBack() : absent_.RateUsOnBack(); }

void RatingAndSharing::OnAndroidMediaSharingClick() {
  if (sharing_)
    sharing_->OnAndroidMediaSharingClick();
  else
    absent_.OnAndroidMediaSharingClick();
}

void RatingAndSharing::OniOSMediaSharingClick() {
  if (sharing_)
    sharing_->OniOSMediaSharingClick();
  else
    absent_.OniOSMediaSharingClick();
}

}  // namespace ir::game
