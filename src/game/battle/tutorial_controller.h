#pragma once
#include <array>

#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/image.h"
#include "engine/math.h"

namespace ir::game {

class AIHandler;
class FlurryClass;

// The first-run tutorials of the three castles. The wave director plays a
// castle's short fixed attack sequence while its flag is due; this
// controller freezes the battle shortly after each tutorial projectile is
// released, greys out every control but the one that answers it, points a
// hand at that one, and resumes the battle when it is pressed (reporting the
// first-time funnel steps and the tutorial records). It also sets up the
// controls at the run start, decides which controls come back after a pause
// countdown, and blocks the hero's input while the Dragon Burp tutorial's
// dragon flies in.
class TutorialController : public engine::Behaviour {
public:
  TutorialController(AIHandler& director, FlurryClass* analytics) : aiHandler(director), flurry(analytics) {}

  AIHandler& aiHandler;
  FlurryClass* flurry;

  // Hand pointers, one per control: 0 left block, 1 right block, 2 jump or shield.
  std::array<engine::GameObject*, 3> handObject{};
  std::array<engine::Animator*, 3> handAnimator{};
  // Hint images beside the jump and the block controls, greyed with them.
  engine::Image* jumpArrow = nullptr;
  engine::Image* leftArrow = nullptr;

  // Colours of a greyed and a restored control (the alpha is kept).
  static constexpr engine::Color kGreyed{0.5f, 0.5f, 0.5f};
  static constexpr engine::Color kRestored{1, 1, 1};
  // Control indices of AIHandler.InGameButtons.
  enum Control : int { kLeft = 0, kRight = 1, kJump = 2, kPause = 3 };

  // Run start: in the first Spear Fear and Cannon Kaboom runs only the pause
  // control is enabled until the first freeze.
  void SetUpControls();
  // Scheduled 0.2 s (0.15 s for a fireball) after a release.
  void FreezeCheck();
  // The tutorial steps of the three presses, run before the hero's action.
  void OnPressLeft();
  void OnPressRight();
  void OnPressJump();
  // The end of a pause countdown: enables the controls the running tutorial
  // allows and gives focus; false when no tutorial of this castle is due
  // (the caller then enables every control).
  bool RestoreControlsAfterCountdown();
  // The Dragon Burp tutorial's dragon is coming: no press counts until its
  // first fireball freezes the battle.
  void BlockInputForDragon();
  bool inputBlockedForDragon() const { return inputBlocked_; }

private:
  void Grey(engine::Image* image, bool grey);
  void GreyControl(int control, bool grey);
  void EnableOnly(int control);
  void EnableControl(int control, bool enable);
  void ShowHand(int control);
  void HideHand(int control);
  void Focus(int control);
  void Freeze(int control);
  void Unfreeze();
  void SetHeroAnimator(bool enabled);
  // Seconds of game time since the tutorial's start mark, into tutorialDuration.
  void MeasureDuration();
  void MarkStart();
  void Report(int record);
  int Castle() const;

  bool inputBlocked_ = false;
};

}  // namespace ir::game
