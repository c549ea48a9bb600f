/*
 * Freezes the battle at a tutorial attack, leaves one control to answer it and resumes on that
 * press. FreezeCheck picks the control from the castle, its tutorial flag and currentAINumber,
 * changes the greying and the enabled controls, then calls Freeze, which raises stopInTutorial.
 * The press methods do nothing unless that flag is up; they restore the look of the controls,
 * lower the flag through Unfreeze and report a record. The battle state lives in AIHandler, while
 * inputBlocked_ covers the dragon's approach and outlasts a pause countdown.
 */
#include "game/battle/tutorial_controller.h"

#include <algorithm>

#include "engine/button.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "game/analytics/flurry_class.h"
#include "game/battle/ai_handler.h"

namespace ir::game {

// Clamped so that the castle tests below meet only 0, 1 or 2: a levelId of 5 counts as castle 2,
// and -1 as castle 0.
int TutorialController::Castle() const { return std::clamp(aiHandler.ctx.global.levelId, 0, 2); }

// ---------------------------------------------------------------------------
// Controls, hints and hands

void TutorialController::Grey(engine::Image* image, bool grey) {
  if (!image) return;
  engine::Color c = grey ? kGreyed : kRestored;
  image->color = engine::Color{c.r, c.g, c.b, image->color.a};
}

void TutorialController::GreyControl(int control, bool grey) {
  engine::Button* b = aiHandler.InGameButtons[static_cast<size_t>(control)];
  if (!b) return;
  // A button without a target graphic is tinted through the Image on its own object; with neither,
  // Grey returns at its null check.
  engine::Image* image = b->targetGraphic ? b->targetGraphic : b->GetComponent<engine::Image>();
  Grey(image, grey);
}

void TutorialController::EnableControl(int control, bool enable) {
  if (engine::Button* b = aiHandler.InGameButtons[static_cast<size_t>(control)]) b->interactable = enable;
}

// Pause is not in the list, so it keeps whatever state it had.
void TutorialController::EnableOnly(int control) {
  for (int c : {kLeft, kRight, kJump}) EnableControl(c, c == control);
}

// Hides the other two hands in the same pass, so one hand at most is left showing. The control
// must be 0 to 2, as it indexes the hand arrays.
void TutorialController::ShowHand(int control) {
  for (int h = 0; h < 3; ++h) {
    if (h == control) {
      if (handObject[static_cast<size_t>(h)]) handObject[static_cast<size_t>(h)]->SetActive(true);
      if (engine::Animator* a = handAnimator[static_cast<size_t>(h)]) {
        a->SetEnabled(true);
        a->Rebind();
      }
    } else {
      HideHand(h);
    }
  }
}

void TutorialController::HideHand(int control) {
  if (engine::Animator* a = handAnimator[static_cast<size_t>(control)]) a->SetEnabled(false);
  if (handObject[static_cast<size_t>(control)]) handObject[static_cast<size_t>(control)]->SetActive(false);
}

void TutorialController::Focus(int control) {
  engine::Button* b = aiHandler.InGameButtons[static_cast<size_t>(control)];
  if (!b) return;
  if (engine::EventSystem* es = scene().eventSystem()) es->SetSelectedGameObject(&b->gameObject());
}

void TutorialController::SetHeroAnimator(bool enabled) {
  if (aiHandler.playerAnimator) aiHandler.playerAnimator->SetEnabled(enabled);
}

// Has to run before MarkStart, which overwrites the mark it subtracts: a mark at 12.0 and a press
// at 14.5 give 2.5.
void TutorialController::MeasureDuration() {
  AIHandlerStatics& s = aiHandler.ctx.statics;
  s.tutorialDuration = static_cast<float>(engine().time().time()) - s.tutorialStartTime;
}

void TutorialController::MarkStart() {
  aiHandler.ctx.statics.tutorialStartTime = static_cast<float>(engine().time().time());
}

void TutorialController::Report(int record) {
  if (flurry) flurry->SendFlurryData(record);
}

// ---------------------------------------------------------------------------
// Run start

void TutorialController::SetUpControls() {
  for (int h = 0; h < 3; ++h) HideHand(h);
  for (int c : {kLeft, kRight, kJump}) GreyControl(c, false);
  Grey(jumpArrow, false);
  Grey(leftArrow, false);
  inputBlocked_ = false;
  // The hints explain the controls while a castle's tutorial is due.
  bool due = aiHandler.CastleTutorialDue();
  for (engine::Image* hint : {jumpArrow, leftArrow})
    if (hint) hint->gameObject().SetActive(due);
  const Global& g = aiHandler.ctx.global;
  // The third castle is not part of this test; its input is held back later by
  // BlockInputForDragon, once the dragon is coming.
  bool onlyPause = (Castle() == 0 && g.isTutorial()) || (Castle() == 1 && g.isTutorialForBomb());
  if (onlyPause)
    for (int c : {kLeft, kRight, kJump}) EnableControl(c, false);
}

// ---------------------------------------------------------------------------
// The freeze

void TutorialController::Freeze(int control) {
  // Callers enable the answering control first, so the focus set here lands on a button that
  // already takes a press.
  aiHandler.stopInTutorial = true;
  ShowHand(control);
  Focus(control);
  if (aiHandler.ctx.trace.Enabled())
    aiHandler.ctx.trace.Event("tutorial_freeze",
                              {{"castle", Castle()}, {"kind", aiHandler.currentAINumber}, {"control", control}});
}

void TutorialController::FreezeCheck() {
  AIHandler& ai = aiHandler;
  const Global& g = ai.ctx.global;
  int kind = ai.currentAINumber;
  if (Castle() == 0 && g.isTutorial()) {
    // OnPressJump uses the same bound. Without this return a later kind would fall to the jump
    // case below and freeze with a press that cannot resume it.
    if (kind > kChariots) return;
    // The clock keeps running in this castle's freeze, so the hero's animator is stopped by
    // itself.
    SetHeroAnimator(false);
    if (kind == kRightSpear) {
      GreyControl(kLeft, true);
      GreyControl(kJump, true);
      Grey(leftArrow, true);
      Grey(jumpArrow, true);
      EnableOnly(kRight);
      Freeze(kRight);
    } else if (kind == kLeftSpear) {
      // The left arrow is not greyed here, because left is the control being taught.
      GreyControl(kRight, true);
      GreyControl(kJump, true);
      Grey(jumpArrow, true);
      EnableOnly(kLeft);
      Freeze(kLeft);
    } else {
      // Any remaining kind up to kChariots is answered with the jump control.
      GreyControl(kLeft, true);
      GreyControl(kRight, true);
      Grey(leftArrow, true);
      EnableOnly(kJump);
      Freeze(kJump);
    }
  } else if (Castle() == 1 && g.isTutorialForBomb()) {
    // Only bombs are taught here; freezing anything else would leave no
    // control to resume with.
    if (kind != kRightBomb && kind != kLeftBomb) return;
    // Bombs ride their animators, so the clock itself stops.
    engine().time().SetTimeScale(0);
    // Stays up while the clock is stopped; OnPressJump lowers it after setting the scale back to
    // 1.
    ai.stopTimeScaleToBeOne = true;
    GreyControl(kLeft, true);
    GreyControl(kRight, true);
    Grey(leftArrow, true);
    EnableOnly(kJump);
    Freeze(kJump);
  } else if (Castle() == 2 && g.isTutorialForDragon() && ai.spawnDragon && kind == kFireBall) {
    GreyControl(kLeft, true);
    GreyControl(kRight, true);
    Grey(leftArrow, true);
    EnableOnly(kJump);
    // Undoes both changes of BlockInputForDragon, since this freeze can end only by a press.
    ai.enableInGameBtns = true;
    inputBlocked_ = false;
    Freeze(kJump);
  }
}

// Enables the hero's animator after every kind of freeze, including the bomb and fireball ones
// that did not stop it.
void TutorialController::Unfreeze() {
  SetHeroAnimator(true);
  aiHandler.stopInTutorial = false;
}

// ---------------------------------------------------------------------------
// The presses that resume

void TutorialController::OnPressLeft() {
  AIHandler& ai = aiHandler;
  if (!ai.ctx.global.isTutorial() || !ai.stopInTutorial) return;
  // The order closes one step and opens the next: the duration is taken against the old mark, then
  // MarkStart sets the new one. Report comes later, when tutorialDuration is already up to date.
  MeasureDuration();
  if (flurry) flurry->ReportFtueStep(18);
  MarkStart();
  // EnableOnly had disabled the other two, so after this press none of the three takes input until
  // one is enabled again.
  EnableControl(kLeft, false);
  GreyControl(kJump, false);
  GreyControl(kRight, false);
  Grey(jumpArrow, false);
  Unfreeze();
  HideHand(kLeft);
  Report(FlurryRecord::GAMEPLAY_STEPONE_CLEARED);
  if (ai.ctx.trace.Enabled())
    ai.ctx.trace.Event("tutorial_resume", {{"castle", Castle()},
                                           {"control", static_cast<int>(kLeft)},
                                           {"record", FlurryRecord::GAMEPLAY_STEPONE_CLEARED}});
}

void TutorialController::OnPressRight() {
  AIHandler& ai = aiHandler;
  if (!ai.ctx.global.isTutorial() || !ai.stopInTutorial) return;
  MeasureDuration();
  if (flurry) flurry->ReportFtueStep(19);
  MarkStart();
  EnableControl(kRight, false);
  GreyControl(kJump, false);
  GreyControl(kLeft, false);
  Grey(jumpArrow, false);
  // Unlike the left press, this one restores both arrows, because the freeze for a right spear
  // greyed both.
  Grey(leftArrow, false);
  Unfreeze();
  HideHand(kRight);
  Report(FlurryRecord::GAMEPLAY_STEPTWO_CLEARED);
  if (ai.ctx.trace.Enabled())
    ai.ctx.trace.Event("tutorial_resume", {{"castle", Castle()},
                                           {"control", static_cast<int>(kRight)},
                                           {"record", FlurryRecord::GAMEPLAY_STEPTWO_CLEARED}});
}

void TutorialController::OnPressJump() {
  AIHandler& ai = aiHandler;
  const Global& g = ai.ctx.global;
  if (!ai.stopInTutorial) return;
  int kind = ai.currentAINumber;
  // Shared by the three jump cases. The jump arrow is missing here because no freeze that waits
  // for jump greys it.
  auto restore = [this] {
    EnableControl(kJump, false);
    GreyControl(kLeft, false);
    GreyControl(kRight, false);
    Grey(leftArrow, false);
    Unfreeze();
    HideHand(kJump);
  };
  int record = 0;
  if (g.isTutorial() && kind <= kChariots) {
    MeasureDuration();
    if (flurry) flurry->ReportFtueStep(17);
    MarkStart();
    restore();
    record = FlurryRecord::GAMEPLAY_STEPTHREE_CLEARED;
  } else if (Castle() == 1 && g.isTutorialForBomb()) {
    restore();
    engine().time().SetTimeScale(1);
    ai.stopTimeScaleToBeOne = false;
    if (kind == kRightBomb) {
      record = FlurryRecord::GAMEPLAY_STEPFIVE_CLEARED;
    } else if (kind == kLeftBomb) {
      MeasureDuration();
      record = FlurryRecord::GAMEPLAY_STEPFOUR_CLEARED;
    }
  } else if (Castle() == 2 && g.isTutorialForDragon() && ai.spawnDragon) {
    restore();
    MeasureDuration();
    record = FlurryRecord::GAMEPLAY_STEPSIX_CLEARED;
  } else {
    // No tutorial claims this press, so the freeze, the controls and the records are left as they
    // are.
    return;
  }
  // A bomb tutorial press with a kind that is neither bomb still resumes, but leaves record at 0:
  // nothing is reported, and the trace shows the 0.
  if (record != 0) Report(record);
  if (ai.ctx.trace.Enabled())
    ai.ctx.trace.Event("tutorial_resume",
                       {{"castle", Castle()}, {"control", static_cast<int>(kJump)}, {"record", record}});
}

// ---------------------------------------------------------------------------
// After a pause countdown; the dragon's approach

bool TutorialController::RestoreControlsAfterCountdown() {
  AIHandler& ai = aiHandler;
  if (!ai.CastleTutorialDue()) return false;
  int kind = ai.currentAINumber;
  // -1 means that the current attack asks for no particular control.
  int only = -1;
  // Repeats the choices of FreezeCheck for the kinds named, so a pause in mid-freeze does not hand
  // back the wrong controls: castle 0 with kLeftSpear gives kLeft alone. A new taught attack needs
  // an entry in both places.
  switch (Castle()) {
    case 0:
      if (kind == kRightSpear)
        only = kRight;
      else if (kind == kLeftSpear)
        only = kLeft;
      else if (kind == kChariots)
        only = kJump;
      break;
    case 1:
      if (kind == kRightBomb || kind == kLeftBomb) only = kJump;
      break;
    default:
      if (kind == kFireBall) only = kJump;
      break;
  }
  if (inputBlocked_) {
    // The dragon of the tutorial is still on its way: no control until its
    // fireball freezes the battle.
    for (int c : {kLeft, kRight, kJump}) EnableControl(c, false);
  } else if (only >= 0) {
    EnableOnly(only);
  } else {
    for (int c : {kLeft, kRight, kJump}) EnableControl(c, true);
  }
  EnableControl(kPause, true);
  // Focus falls back to jump when no single control was chosen, also while the dragon's approach
  // keeps all three disabled.
  Focus(only >= 0 ? only : kJump);
  return true;
}

// The two flags work apart: enableInGameBtns is the director's, while inputBlocked_ makes
// RestoreControlsAfterCountdown keep the controls disabled if the player pauses during the
// approach.
void TutorialController::BlockInputForDragon() {
  inputBlocked_ = true;
  aiHandler.enableInGameBtns = false;
}

}  // namespace ir::game
