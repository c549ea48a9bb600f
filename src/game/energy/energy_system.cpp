/*
 * Stores the energy balance and the start of the current regeneration step, and mirrors both to
 * the attached view. Spending starts a step when the balance falls below the ceiling;
 * RegenerateEnergyPoints later turns the elapsed time into points, and grants go through
 * AddEnergyPoints. Grants shown with flying hearts are credited first and animated afterwards:
 * ShowAddEffect winds the counter back and OnHeartLanded brings it up to the real balance. Without
 * a view the balance rules still run and the display calls do nothing.
 */
#include "game/energy/energy_system.h"

#include <fmt/format.h>

#include "engine/scene_manager.h"
#include "platform/log.h"
#include "platform/trace.h"
#include "platform/wall_clock.h"

namespace ir::game {

namespace {

std::string Plus(int32_t n) { return "+" + std::to_string(n); }

}  // namespace

EnergySystem::EnergySystem(Global& global, const BalanceTables& tables, platform::WallClock& clock,
                           platform::Logger& log, platform::Trace& trace, engine::SceneManager& scenes, Hooks hooks)
    : global_(global),
      tables_(tables),
      log_(log),
      trace_(trace),
      scenes_(scenes),
      hooks_(std::move(hooks)),
      times_(global.prefs(), clock, log) {}

// ---- stored values ------------------------------------------------------------

int32_t EnergySystem::GetEnergyPoints() const {
  // A player with no stored balance starts from the table's default.
  return global_.prefs().GetInt(kEnergyPoints, tables_.EnergySystem.defaultEPValue);
}
void EnergySystem::SetEnergyPointsValue(int32_t points) { global_.prefs().SetInt(kEnergyPoints, points); }

std::optional<TimePoint> EnergySystem::RegenerationTime() { return times_.Read(kRegenerationTime); }
void EnergySystem::SetRegenerationTime(std::optional<TimePoint> when) {
  if (when)
    times_.Write(kRegenerationTime, *when);
  else
    global_.prefs().SetString(kRegenerationTime, "");
}

bool EnergySystem::IsGooglePlayLoginEPAdded() const { return global_.prefs().GetInt(kGooglePlayFlag, 0) == 1; }
void EnergySystem::SetGooglePlayLoginEPAdded(bool v) { global_.prefs().SetInt(kGooglePlayFlag, v ? 1 : 0); }
bool EnergySystem::IsFBLoginEPAdded() const { return global_.prefs().GetInt(kFacebookFlag, 0) == 1; }
void EnergySystem::SetFBLoginEPAdded(bool v) { global_.prefs().SetInt(kFacebookFlag, v ? 1 : 0); }

int32_t EnergySystem::ShownEnergy() const {
  const StateID screen = global_.currentStateID;
  const bool announcing = screen == StateID::PauseMenuState || screen == StateID::LevelSelectionState;
  // With 12 points stored, 3 of them from a mission not yet announced, these two screens show 9,
  // which leaves the 3 for the announcement to count up.
  const int32_t pending = announcing && hooks_.pendingMissionReward ? hooks_.pendingMissionReward() : 0;
  return GetEnergyPoints() - pending;
}

// ---- the cost of a run ----------------------------------------------------------

bool EnergySystem::CheckEnergyPoints() {
  // The comparison is strict: with the minimum at 0, one shown point is enough to pass. A pending
  // mission reward does not count here.
  if (minEnergyPoints < ShownEnergy()) return true;
  SetEnergyPoints();
  SetVideoAdsButton();
  if (view_) {
    view_->ShowEnergyPopup(true);
    view_->ShowPlus(false);
  }
  SetAnalyticsScreenName();
  Report(EventName::Energy_Depleted_Gameplay_Start);
  return false;
}

void EnergySystem::LoadSceneWithEnergySystem() {
  if (!global_.isEnergyEnabled()) {
    scenes_.LoadScene("LandscapeScene");
    return;
  }
  // CheckEnergyPoints compares with the minimum and not with the run's cost, so the cost is tested
  // again here, against the stored balance.
  if (GetEnergyPoints() < tables_.EnergySystem.deleteEPPerRun) {
    log_.Warning("EnergySystem: a run was asked for without the energy it costs; nothing is charged or loaded");
    return;
  }
  RemoveEnergyPoints();
  ShowRemoveEPEffect();
  // The charge is already stored at this point. The view delays the load by half a second after
  // the removal effect starts; without a view the scene loads at once.
  if (view_)
    view_->LoadSceneAfter(0.5f);
  else
    scenes_.LoadScene("LandscapeScene");
}

void EnergySystem::RemoveEnergyPoints() {
  const auto& e = tables_.EnergySystem;
  int32_t energy = GetEnergyPoints() - e.deleteEPPerRun;
  SetEnergyPointsValue(energy);
  // A step that is already running keeps its start; resetting it on each run would throw away the
  // minutes already waited.
  if (energy < e.maxRegeneratingEnergyPoints && !RegenerationTime()) {
    SetRegenerationTime(times_.Now());
    ShowEPTimeBar(true);
  }
  if (energy == minEnergyPoints) Report(EventName::Energy_Depleted);
  if (energy < minEnergyPoints) {
    energy = minEnergyPoints;
    SetEnergyPointsValue(energy);
  }
  SetAnalyticsScreenName();
  Report(EventName::Energy_Spent);
  if (trace_.Enabled()) trace_.Event("energy", {{"op", "spend"}, {"points", energy}});
}

// ---- grants and regeneration ----------------------------------------------------

void EnergySystem::AddEnergyPoints(int32_t points) {
  // There is no upper limit here: a grant may lift the balance over the ceiling, which bounds only
  // regeneration.
  SetEnergyPointsValue(GetEnergyPoints() + points);
  if (ShownEnergy() >= tables_.EnergySystem.maxRegeneratingEnergyPoints) {
    SetRegenerationTime(std::nullopt);
    ShowEPTimeBar(false);
  }
  SetEnergyPoints();
  SetEnergyPointForSocial();
  if (trace_.Enabled()) trace_.Event("energy", {{"op", "add"}, {"add", points}, {"points", GetEnergyPoints()}});
}

void EnergySystem::RegenerateEnergyPoints() {
  const auto& e = tables_.EnergySystem;
  if (GetEnergyPoints() >= e.maxRegeneratingEnergyPoints) return;
  const TimePoint now = times_.Now();
  // Read yields nothing both when no step is running and when the stored text cannot be parsed;
  // the raw text looked at below tells the two apart.
  std::optional<TimePoint> start = RegenerationTime();
  // A step whose start no longer reads, or lies ahead of the clock (the clock
  // was set back), starts again now: below the ceiling energy always regenerates.
  const bool unreadable = !start && !global_.prefs().GetString(kRegenerationTime).empty();
  if (unreadable || (start && *start > now)) {
    start = now;
    SetRegenerationTime(start);
  }
  if (start) {
    const int64_t elapsed = WholeMinutes(*start, now);
    // At least one minute, so a zero or negative table value cannot break the division and
    // remainder below.
    const int64_t step = std::max(e.regenerationTimePerEP, 1);
    if (elapsed >= step) {
      // Time away is settled in one go. With a step of 10 minutes and a rate of 1, 25 elapsed
      // minutes give 2 points.
      const auto gained = static_cast<int32_t>(e.regenerationRate * (elapsed / step));
      if (GetEnergyPoints() + gained < e.maxRegeneratingEnergyPoints) {
        AddEnergyPoints(gained);
        // The unfinished part carries over: in that example the new start lies 5 minutes back, so
        // the next point is due in 5 minutes.
        start = now - std::chrono::minutes(elapsed % step);
        SetRegenerationTime(start);
      } else {
        // Regeneration stops exactly at the ceiling, whatever the elapsed time would have given,
        // and no step stays open.
        SetEnergyPointsValue(e.maxRegeneratingEnergyPoints);
        start.reset();
        SetRegenerationTime(std::nullopt);
        SetEnergyPoints();
        ShowEPTimeBar(false);
        if (trace_.Enabled()) trace_.Event("energy", {{"op", "full"}, {"points", GetEnergyPoints()}});
      }
    }
  }
  if (!start) {
    remainingTimeForEP_.clear();
    ShowEPTimeBar(false);
    return;
  }
  const auto since = std::chrono::duration_cast<std::chrono::seconds>(now - *start).count();
  // With a step of 10 minutes and 200 seconds gone, minutes are 10 - 1 - 3 = 6 and seconds 59 - 20
  // = 39, giving "MORE IN 06:39".
  const auto minutes = static_cast<int32_t>(e.regenerationTimePerEP - 1 - (since / 60 % 60));
  const auto seconds = static_cast<int32_t>(59 - since % 60);
  std::string text = fmt::format("MORE IN {:02}:{:02}", minutes, seconds);
  // The view is called only when the text changes, so frequent calls within one second cost it
  // nothing.
  if (text != remainingTimeForEP_) {
    remainingTimeForEP_ = std::move(text);
    if (view_) view_->SetCountdown(remainingTimeForEP_);
  }
}

int32_t EnergySystem::SetEnergyFullNotificationTime() {
  const auto& e = tables_.EnergySystem;
  const auto start = RegenerationTime();
  const int64_t spent = start ? WholeMinutes(*start, times_.Now()) : 0;
  // With a ceiling of 5, 3 points, a step of 10 minutes and 4 minutes already spent, this gives 2
  // * 10 - 4 = 16.
  return static_cast<int32_t>((e.maxRegeneratingEnergyPoints - GetEnergyPoints()) * e.regenerationTimePerEP - spent);
}

void EnergySystem::AdEPAfterWatchAd() {
  SetAnalyticsScreenName();
  // Credited before the effect, because ShowAddEffect takes the current balance as the end of its
  // count.
  AddEnergyPoints(tables_.EnergySystem.watchAdsFreeLifeEP);
  Report(EventName::Energy_WatchAd_Complete);
  ShowAddEffect(tables_.EnergySystem.watchAdsFreeLifeEP, "WatchAds", {});
}

void EnergySystem::GrantSignInBonus(SignInService service) {
  // Leaving before the flag is set keeps the bonus available for a later sign-in with energy on.
  if (!global_.isEnergyEnabled()) return;
  const bool google = service == SignInService::GooglePlay;
  if (google ? IsGooglePlayLoginEPAdded() : IsFBLoginEPAdded()) return;
  if (google)
    SetGooglePlayLoginEPAdded(true);
  else
    SetFBLoginEPAdded(true);
  // Remembered beyond this call: the popup shows this amount and its claim button animates it,
  // until the last heart clears it.
  global_.loginEP = google ? tables_.EnergySystem.googlPlayLoginEP : tables_.EnergySystem.fbLoginEP;
  AddEnergyPoints(global_.loginEP);
  if (!google) {
    SetLogInPopup("GREAT!", "Thank you for logging\ninto Facebook.");
    return;
  }
  const StateID screen = global_.currentStateID;
  // For Google Play only these two screens open the popup at once; elsewhere isLoginSuccess
  // records that it is still due.
  if (screen == StateID::DeathMenuState || screen == StateID::LevelSelectionState)
    SetLogInPopup("AWESOME!", "Thank you for logging\ninto Google play.");
  else
    global_.isLoginSuccess = true;
}

// ---- what the screens show ------------------------------------------------------

void EnergySystem::SetEnergyPoints() {
  if (!view_) return;
  std::vector<std::array<std::string, 2>> packs;
  for (const auto& pack : global_.energyPackValue) packs.push_back({"+" + pack[0], pack[1]});
  view_->SetPacks(packs);
  view_->SetCounter(ShownEnergy());
}

void EnergySystem::SetEnergyPointForSocial() {
  if (!view_) return;
  const auto& e = tables_.EnergySystem;
  const bool energy = global_.isEnergyEnabled();
  SocialEnergyTexts t;
  // With energy off no bonus can be granted, so none is promised.
  if (energy && !IsGooglePlayLoginEPAdded()) t.googlePlayBonus = Plus(e.googlPlayLoginEP);
  if (energy && !IsFBLoginEPAdded()) t.facebookBonus = Plus(e.fbLoginEP);
  t.inviteButton = energy ? "INVITE AND FOR EACH FRIEND WHO JOINS EARN" : "INVITE FRIENDS AND CHALLENGE THEM";
  if (energy) t.inviteReward = Plus(e.fbInviteEP);
  t.invitePopupReward = Plus(e.fbInviteEP);
  t.watchAdReward = Plus(e.watchAdsFreeLifeEP);
  view_->SetSocialTexts(t);
}

void EnergySystem::SetVideoAdsButton() {
  // A missing availability hook counts as no video.
  if (view_) view_->SetWatchAd(hooks_.rewardedAvailable && hooks_.rewardedAvailable(), "FREE");
}

void EnergySystem::ShowEnergyHUD(bool shown) {
  if (view_) view_->ShowHud(shown);
}
void EnergySystem::ShowEPTimeBar(bool shown) {
  if (view_) view_->ShowTimeBar(shown);
}
void EnergySystem::SetHUDEPText(int32_t points) {
  if (view_) view_->SetCounter(points);
}
void EnergySystem::CloseEnergyPopup() {
  if (view_) view_->ShowEnergyPopup(false);
}
void EnergySystem::SetPlusButtonEnabled(bool shown) {
  if (view_) view_->ShowPlus(shown);
}

void EnergySystem::SetLogInPopup(const std::string& title, const std::string& text) {
  if (!view_) return;
  view_->EnableClaim(true);
  view_->ShowLoginPopup(title, text, Plus(global_.loginEP));
  // The bonus is already in the balance, so it is taken off the display: 15 stored with a bonus of
  // 5 shows 10 until the claim.
  view_->SetCounter(GetEnergyPoints() - global_.loginEP);
  view_->ShowPlus(false);
}

void EnergySystem::OnClickLoginSuccessPopup() {
  if (view_) view_->PlayButtonSound();
  global_.isLoginSuccess = false;
  if (view_) {
    view_->EnableClaim(false);
    if (!view_->SettingsPopupShown()) view_->ShowPlus(true);
  }
  // Nothing is credited here, as GrantSignInBonus has done that; this only plays the count up.
  ShowAddEffect(global_.loginEP, "Login", {});
}

void EnergySystem::ShowRemoveEPEffect() {
  if (!view_) return;
  view_->PlayRemoveEP();
  if (global_.currentStateID == StateID::DeathMenuState) {
    // Before the cost is charged there: one point, whatever a run costs.
    view_->SetCounter(GetEnergyPoints() - 1);
  } else {
    view_->SetCounter(GetEnergyPoints() - (hooks_.pendingMissionReward ? hooks_.pendingMissionReward() : 0));
  }
}

void EnergySystem::ShowAddEffect(int32_t points, const std::string& origin, std::function<void()> onLastHeart) {
  const int32_t shown = ShownEnergy();
  // The value the last heart will carry, which is how OnHeartLanded recognises the end of the
  // flight.
  addEPCounter_ = shown;
  if (!view_ || points <= 0) {
    if (view_) view_->SetCounter(shown);
    // With nothing to animate the callback still runs, so a caller waiting for the last heart can
    // go on.
    if (onLastHeart) onLastHeart();
    return;
  }
  // For 12 shown points of which 3 are new, the counter drops to 9 and the hearts bring it back to
  // 12.
  view_->SetCounter(shown - points);
  onLastHeart_ = std::move(onLastHeart);
  // The callback captures this object, so it must outlive the flight; hearts that land after the
  // view is detached are ignored.
  view_->FlyHearts(origin, shown - points, points, [this](int32_t value) { OnHeartLanded(value); });
}

void EnergySystem::OnHeartLanded(int32_t value) {
  if (!view_) return;
  if (trace_.Enabled()) trace_.Event("energy", {{"op", "heart"}, {"value", value}, {"last", value == addEPCounter_}});
  view_->SetCounter(value);
  view_->PlayAddEP();
  if (value != addEPCounter_) return;
  // Read afresh, since the balance may have changed while the hearts were in the air.
  view_->SetCounter(ShownEnergy());
  if (view_->LoginPopupShown()) {
    global_.loginEP = 0;
    view_->HideLoginPopup();
  }
  // The member is emptied before the call, so the callback can start another flight and its new
  // callback is not wiped out afterwards.
  if (auto done = std::move(onLastHeart_)) {
    onLastHeart_ = nullptr;
    done();
  }
}

void EnergySystem::OnClickEnergyPlus() {
  if (!view_) return;
  view_->PlayButtonSound();
  view_->ShowPlus(false);
  SetAnalyticsScreenName();
  Report(EventName::Navig_Energy_PopUp);
  SetEnergyPoints();
  SetVideoAdsButton();
  view_->ShowEnergyPopup(true);
}

void EnergySystem::OnClickEnergyPopupClose() {
  if (!view_) return;
  view_->PlayButtonSound();
  view_->ShowPlus(true);
  view_->ShowEnergyPopup(false);
}

void EnergySystem::OnClickWatchVideoAds() {
  if (view_) view_->PlayButtonSound();
  SetAnalyticsScreenName();
  Report(EventName::Energy_WatchAd_Start);
  // The points are granted only through the success callback; a click alone adds nothing.
  if (hooks_.showRewarded) hooks_.showRewarded([this] { AdEPAfterWatchAd(); });
}

void EnergySystem::OnSceneStart() {
  SetEnergyPointForSocial();
  if (GetEnergyPoints() >= tables_.EnergySystem.maxRegeneratingEnergyPoints) ShowEPTimeBar(false);
}

void EnergySystem::SetEnergyEnabled(bool enabled) {
  // Stored first, because the social texts below read the switch to decide whether bonuses are
  // promised.
  global_.set_isEnergyEnabled(enabled);
  log_.Info(fmt::format("EnergySystem: energy switched {}", enabled ? "on" : "off"));
  SetEnergyPointForSocial();
  if (!view_) return;
  if (!enabled) {
    view_->ShowEnergyPopup(false);
    view_->ShowHud(false);
    return;
  }
  SetEnergyPoints();
  const StateID screen = global_.currentStateID;
  view_->ShowHud(screen == StateID::LevelSelectionState || screen == StateID::DeathMenuState);
  // The countdown bar returns only while there is something left to regenerate.
  view_->ShowTimeBar(GetEnergyPoints() < tables_.EnergySystem.maxRegeneratingEnergyPoints);
}

// Called ahead of Report so that the event's hook finds the current screen name; states not listed
// keep the previous name.
void EnergySystem::SetAnalyticsScreenName() {
  switch (global_.currentStateID) {
    case StateID::LevelSelectionState: global_.currentScreen = "locationselect"; break;
    case StateID::PauseMenuState: global_.currentScreen = "game_pause"; break;
    case StateID::DeathMenuState: global_.currentScreen = "game_over"; break;
    default: break;
  }
}

void EnergySystem::Report(EventName name) {
  if (hooks_.report) hooks_.report(name);
}

}  // namespace ir::game
