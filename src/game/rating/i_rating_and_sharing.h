#pragma once
// How the screens reach the rating prompt and the share service:
// IRatingAndSharing, registered in the game's service registry by the
// implementation that serves the current main scene's prompt and share
// component (game/screens/rating_and_sharing.h).
//
// AbsentRatingAndSharing is what the game does while neither serves (a test
// scene, a scene without the prompt): no prompt opens, a back press is never
// consumed, nothing is shared, and each call is recorded as a "seam" trace
// event naming it.
#include <memory>

namespace ir::platform {
class Trace;
}

namespace ir::game {

class DependencyResolver;

class IRatingAndSharing {
public:
  virtual ~IRatingAndSharing() = default;

  // RateUs.EnableRateUsPopup: opens the prompt unless the player rated the
  // game or chose never to be asked.
  virtual void EnableRateUsPopup() = 0;
  // RateUs.OnBack: true when the prompt was shown and took the back press.
  virtual bool RateUsOnBack() = 0;
  // GeneralSharing: shares Global.ShareText (the results screen's button).
  virtual void OnAndroidMediaSharingClick() = 0;
  // GeneralSharing: the iOS form, which does nothing in this game.
  virtual void OniOSMediaSharingClick() = 0;
};

class AbsentRatingAndSharing final : public IRatingAndSharing {
public:
  explicit AbsentRatingAndSharing(platform::Trace& trace) : trace_(trace) {}

  void EnableRateUsPopup() override;
  bool RateUsOnBack() override { return false; }
  void OnAndroidMediaSharingClick() override;
  void OniOSMediaSharingClick() override;

private:
  platform::Trace& trace_;
};

// The rating and sharing service registered in `resolver`, or null.
std::shared_ptr<IRatingAndSharing> ResolveRatingAndSharing(DependencyResolver& resolver);

}  // namespace ir::game
