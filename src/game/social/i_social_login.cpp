/*
 * Answers for the absent social login, leaving trace events through one shared helper, and looks
 * up the registered login for callers.
 */
#include "game/social/i_social_login.h"

#include "game/foundation/dependency_resolver.h"
#include "platform/trace.h"

namespace ir::game {

namespace {

void RecordSocialSeam(platform::Trace& trace, const char* call) {
  if (trace.Enabled()) trace.Event("seam", {{"call", call}});
}

}  // namespace

void AbsentSocialLogin::CheckFBButtonStatus() { RecordSocialSeam(trace_, "FacebookManger.CheckFBButtonStatus"); }

bool AbsentSocialLogin::isFacebokLoggedIn() {
  RecordSocialSeam(trace_, "FacebookManger.isFacebokLoggedIn");
  return false;
}

// Leaves no trace event, so asking repeatedly adds nothing to the trace.
bool AbsentSocialLogin::FacebookPopupShown() { return false; }

void AbsentSocialLogin::HideFacebookPopup() { RecordSocialSeam(trace_, "FacebookManger.HideFacebookPopup"); }

// Callers must be ready for null when nothing is registered.
std::shared_ptr<ISocialLogin> ResolveSocialLogin(DependencyResolver& resolver) {
  return resolver.Resolve<ISocialLogin>();
}

}  // namespace ir::game
