/*
 * Gives the daily-reward system its view: Start hands this object to the system's Evaluate, and
 * ShowPopup paints the slots before it switches the panel on and moves the focus to it. Buttons
 * reach the system through the close handler that Awake registers.
 */
#include "content/energy/daily_reward_popup.h"

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/battle/sound_manager.h"
#include "game/screens/canvas_group_manager.h"

namespace ir::content {

void DailyRewardPopup::Awake() {
  scene().handlers().Register("DailyRewardSystem.OnClickClose", [this] { system_.OnClickClose(this); });
}

void DailyRewardPopup::Start() { system_.Evaluate(this); }

void DailyRewardPopup::ShowPopup(const std::array<game::DailyRewardSlot, 7>& slots) {
  for (size_t i = 0; i < slots.size(); ++i) {
    const DailyRewardUI& ui = dailyRewardUI[i];
    const bool claimed = slots[i].look == game::DailyRewardSlot::Look::Claimed;
    if (ui.bG_2) ui.bG_2->color = claimed ? highlightColor : disabledColor;
    if (ui.text_Claim) {
      ui.text_Claim->SetText(slots[i].text);
      ui.text_Claim->color = claimed ? highlightTextColor : disabledTextColor;
    }
    if (ui.tick_Image) ui.tick_Image->SetActive(claimed);
  }
  if (dailyRewardPopUp) dailyRewardPopUp->SetActive(true);
  if (focus && dailyRewardPopUp) focus->EnableUi(dailyRewardPopUp);
}

void DailyRewardPopup::HidePopup() {
  // A call while the panel is already off ends here, so it can't take the focus from another
  // panel.
  if (!dailyRewardPopUp || !dailyRewardPopUp->activeSelf()) return;
  dailyRewardPopUp->SetActive(false);
  // The focus moves back only if that panel and its parents are on; otherwise it stays put.
  if (focus && returnFocus && returnFocus->activeInHierarchy()) focus->EnableUi(returnFocus);
}

void DailyRewardPopup::PlayButtonSound() {
  if (sound) sound->PlaySoundState(game::SoundState::UI_BTN);
}

}  // namespace ir::content
