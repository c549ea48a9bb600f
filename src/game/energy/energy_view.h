#pragma once
// What the energy system shows in the current main scene: the HUD counter
// with its animator, the regeneration timer bar and countdowns, the energy
// popup with its watch-ad button and pack offers, the sign-in bonus popup,
// the bonus badges beside the sign-in buttons and the heart flight. The
// scene's builder (content/energy) implements it and attaches it to the
// process-wide EnergySystem for the scene's life.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ir::game {

// The bonus and reward texts SetEnergyPointForSocial computes; a text that
// is empty hides its holder.
struct SocialEnergyTexts {
  std::string googlePlayBonus;  // "+3" until granted
  std::string facebookBonus;
  std::string inviteButton;  // friendInviteButtonText
  std::string inviteReward;  // levelScreenInviteFriendButtonEP ("" with energy off)
  std::string invitePopupReward;
  std::string watchAdReward;  // both watch-ad reward texts
};

class EnergyView {
public:
  virtual ~EnergyView() = default;

  // HUDEPText and energyPopupEP.
  virtual void SetCounter(int32_t shown) = 0;
  virtual void ShowHud(bool shown) = 0;
  virtual void ShowTimeBar(bool shown) = 0;
  // moreEPInTimeText and energyPopupMoreEPInTimeText.
  virtual void SetCountdown(const std::string& text) = 0;
  // Per pack: "+amount", price text.
  virtual void SetPacks(const std::vector<std::array<std::string, 2>>& packs) = 0;
  virtual void SetSocialTexts(const SocialEnergyTexts& texts) = 0;
  // watchAdsButtonActive / watchAdsButtonDisabled, energyPopupWatchAdText.
  virtual void SetWatchAd(bool available, const std::string& label) = 0;
  virtual void ShowEnergyPopup(bool shown) = 0;
  virtual bool EnergyPopupShown() const = 0;
  virtual void ShowPlus(bool shown) = 0;
  virtual void ShowLoginPopup(const std::string& title, const std::string& info, const std::string& points) = 0;
  virtual void HideLoginPopup() = 0;
  virtual bool LoginPopupShown() const = 0;
  virtual void EnableClaim(bool enabled) = 0;
  // Whether the castle map's settings popup is up (the plus button stays hidden).
  virtual bool SettingsPopupShown() const = 0;
  // The animator's "RemoveEP" and "AddEP" triggers.
  virtual void PlayRemoveEP() = 0;
  virtual void PlayAddEP() = 0;
  // Flies `count` hearts from the anchor named `origin`, one every three
  // frames; heart i carries the value first + i + 1 and calls `landed` with
  // it when it arrives.
  virtual void FlyHearts(const std::string& origin, int32_t first, int32_t count,
                         std::function<void(int32_t value)> landed) = 0;
  // Loads "LandscapeScene" after `seconds` of game time (LoadSceneAfterEffect).
  virtual void LoadSceneAfter(float seconds) = 0;
  // The interface button cue (UI_BTN).
  virtual void PlayButtonSound() = 0;
};

}  // namespace ir::game
