#pragma once
// EnergySystem keeps the player's energy points: the cost of a run, the
// regeneration over wall-clock time up to the ceiling with its countdown,
// the grants (mission rewards, the daily reward, the one-time sign-in
// bonuses, bought packs, a watched video), and what the screens show of it
// through the scene's EnergyView. It lives as long as the process (its
// state is the preference store's and the balance sheet's), is registered
// as IEnergy and IEnergyScreens, and talks to the current main scene's view
// while one is attached. The whole system only acts while the game state's
// energy switch (isEnergyEnabled) is on; the screens check the switch
// before they call it, and the run's load passes straight through while it
// is off.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/analytics/event_name.h"
#include "game/energy/energy_view.h"
#include "game/energy/i_energy.h"
#include "game/energy/i_energy_screens.h"
#include "game/energy/stored_date_time.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"

namespace ir::platform {
class Logger;
class Trace;
class WallClock;
}  // namespace ir::platform
namespace ir::engine {
class SceneManager;
}

namespace ir::game {

class EnergySystem final : public IEnergy, public IEnergyScreens {
public:
  // What the process gives it; each may be empty.
  struct Hooks {
    // An energy analytics event with the standard slots, the current energy
    // and the current screen.
    std::function<void(EventName)> report;
    // The ad manager's rewarded video: availability, and a show whose
    // success runs the given reward.
    std::function<bool()> rewardedAvailable;
    std::function<void(std::function<void()> onSuccess)> showRewarded;
    // The reward of the last completed mission while its announcement is
    // pending (0 otherwise); set by the scene that shows missions.
    std::function<int32_t()> pendingMissionReward;
  };

  // Preference keys.
  static constexpr const char* kEnergyPoints = "EnergyPoints";
  static constexpr const char* kRegenerationTime = "RegenerationTime";
  static constexpr const char* kGooglePlayFlag = "IsGooglePlayeLoginEPAdded";
  static constexpr const char* kFacebookFlag = "IsFBLoginEPAdded";

  EnergySystem(Global& global, const BalanceTables& tables, platform::WallClock& clock, platform::Logger& log,
               platform::Trace& trace, engine::SceneManager& scenes, Hooks hooks);

  // The current main scene's view (null: none).
  void AttachView(EnergyView* view) { view_ = view; }
  void DetachView(const EnergyView* view) {
    if (view_ != view) return;
    view_ = nullptr;
    onLastHeart_ = nullptr;
  }
  Hooks& hooks() { return hooks_; }

  // --- stored values ---------------------------------------------------------
  int32_t GetEnergyPoints() const;
  void SetEnergyPointsValue(int32_t points);
  // The start of the running regeneration step; none: not regenerating.
  std::optional<TimePoint> RegenerationTime();
  void SetRegenerationTime(std::optional<TimePoint> when);
  bool IsGooglePlayLoginEPAdded() const;
  void SetGooglePlayLoginEPAdded(bool v);
  bool IsFBLoginEPAdded() const;
  void SetFBLoginEPAdded(bool v);
  // The energy minus a pending mission reward on the pause screen and the
  // castle map.
  int32_t ShownEnergy() const;

  // --- IEnergy -------------------------------------------------------------
  void GrantSignInBonus(SignInService service) override;

  // --- IEnergyScreens ------------------------------------------------------
  bool CheckEnergyPoints() override;
  void LoadSceneWithEnergySystem() override;
  void RefreshEnergyDisplay() override { SetEnergyPoints(); }
  void ShowEnergyHUD(bool shown) override;
  void SetVideoAdsButton() override;
  void ShowEPTimeBar(bool shown) override;
  void SetHUDEPText(int32_t points) override;
  int32_t EnergyPoints() override { return GetEnergyPoints(); }
  bool EnergyPopupShown() override { return view_ && view_->EnergyPopupShown(); }
  void CloseEnergyPopup() override;
  void SetPlusButtonEnabled(bool shown) override;
  bool LoginSuccessPopupShown() override { return view_ && view_->LoginPopupShown(); }
  void OnClickLoginSuccessPopup() override;
  void SetLogInPopup(const std::string& title, const std::string& text) override;
  void ShowRemoveEPEffect() override;
  void ShowAddEffect(int32_t points, const std::string& origin, std::function<void()> onLastHeart) override;
  void AddEnergyPoints(int32_t points) override;

  // --- the rest of the energy rules ------------------------------------------
  void RemoveEnergyPoints();
  // One regeneration step and the countdown (nothing at the ceiling).
  void RegenerateEnergyPoints();
  void SetEnergyPoints();
  void SetEnergyPointForSocial();
  // Minutes until regeneration reaches the ceiling.
  int32_t SetEnergyFullNotificationTime();
  void OnClickEnergyPlus();
  void OnClickEnergyPopupClose();
  void OnClickWatchVideoAds();
  void AdEPAfterWatchAd();
  // The scene's energy object first runs.
  void OnSceneStart();
  // The settings popup's switch: stores isEnergyEnabled and shows or hides
  // what the castle map shows of energy.
  void SetEnergyEnabled(bool enabled);
  // A heart of the running flight landed.
  void OnHeartLanded(int32_t value);

  const std::string& remainingTimeForEP() const { return remainingTimeForEP_; }
  int32_t minEnergyPoints = 0;

private:
  void SetAnalyticsScreenName();
  void Report(EventName name);

  Global& global_;
  const BalanceTables& tables_;
  platform::Logger& log_;
  platform::Trace& trace_;
  engine::SceneManager& scenes_;
  Hooks hooks_;
  StoredDateTimes times_;
  EnergyView* view_ = nullptr;
  int32_t addEPCounter_ = 0;
  std::function<void()> onLastHeart_;
  std::string remainingTimeForEP_;
};

}  // namespace ir::game
