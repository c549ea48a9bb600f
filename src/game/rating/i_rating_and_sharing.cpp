/*
 * Records a trace event in place of each rating or sharing action while no real service serves,
 * and looks that service up in the registry.
 */
#include "game/rating/i_rating_and_sharing.h"

#include "game/foundation/dependency_resolver.h"
#include "platform/trace.h"

namespace ir::game {

namespace {

void RecordSeam(platform::Trace& trace, const char* call) {
  if (trace.Enabled()) trace.Event("seam", {{"call", call}});
}

}  // namespace

void AbsentRatingAndSharing::EnableRateUsPopup() { RecordSeam(trace_, "RateUs.EnableRateUsPopup"); }
void AbsentRatingAndSharing::OnAndroidMediaSharingClick() {
  RecordSeam(trace_, "GeneralSharing.OnAndroidMediaSharingClick");
}
void AbsentRatingAndSharing::OniOSMediaSharingClick() { RecordSeam(trace_, "GeneralSharing.OniOSMediaSharingClick"); }

// The caller shares ownership of the result and must check it for null before use.
std::shared_ptr<IRatingAndSharing> ResolveRatingAndSharing(DependencyResolver& resolver) {
  return resolver.Resolve<IRatingAndSharing>();
}

}  // namespace ir::game
