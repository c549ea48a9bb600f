/*
 * Turns calls from the energy system into changes of labels, popups and focus, and sends button
 * presses back to it. Awake registers the handlers and attaches the view, so that Start can let
 * the system fill it. After that, Update drives regeneration and the counter's pulse, while
 * coroutines fly hearts that report each new value through a callback as they land. Scene
 * references may be null: the helpers below skip them.
 */
#include "content/energy/energy_hud.h"

#include <cmath>

#include <fmt/format.h>

#include "content/progression/mission_art.h"
#include "content/screens/screen_widgets.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/battle/sound_manager.h"
#include "game/purchases/i_in_app_purchase.h"
#include "game/purchases/in_app_purchase.h"
#include "game/screens/canvas_group_manager.h"

namespace ir::content {

namespace {

void SetShown(engine::GameObject* o, bool shown) {
  // Compares the object's own flag, so a child under a hidden parent is still set correctly for
  // when the parent appears.
  if (o && o->activeSelf() != shown) o->SetActive(shown);
}
// Unlike SetShown, this looks at the parents too: an object that is on inside a hidden panel
// counts as not shown.
bool IsShown(const engine::GameObject* o) { return o && o->activeInHierarchy(); }
void SetLabel(engine::Text* t, const std::string& text) {
  if (t && t->text() != text) t->SetText(text);
}

// Heart flights move this far per frame and land once they are this close.
constexpr float kHeartStep = 20;

// The position here is the pack index used in the handler names, so the order must match the pack
// buttons.
constexpr std::array<const char*, 3> kPackSkus = {game::InAppPurchase::SKU_ENERGY_PACK_1,
                                                  game::InAppPurchase::SKU_ENERGY_PACK_2,
                                                  game::InAppPurchase::SKU_ENERGY_PACK_3};

}  // namespace

void EnergyHud::Awake() {
  auto& h = scene().handlers();
  h.Register("EnergySystem.OnClickEnergyPlus", [this] { system_.OnClickEnergyPlus(); });
  h.Register("EnergySystem.OnClickEnergyPopupClose", [this] {
    system_.OnClickEnergyPopupClose();
    FocusCurrentScreen();
  });
  h.Register("EnergySystem.OnClickWatchVideoAds", [this] { system_.OnClickWatchVideoAds(); });
  h.Register("EnergySystem.OnClickLoginSuccessPopup", [this] { system_.OnClickLoginSuccessPopup(); });
  h.Register("EnergySystem.OnClickEnergyToggle", [this] {
    PlayButtonSound();
    // With no global the switch counts as off, so a press asks for on.
    system_.SetEnergyEnabled(!(global && global->isEnergyEnabled()));
    // The settings popup covers the counter's plus button while it is open.
    if (SettingsPopupShown()) ShowPlus(false);
    // The label is read back from the stored switch rather than assumed from the press.
    RefreshSwitch();
  });
  for (size_t i = 0; i < 3; ++i)
    h.Register(fmt::format("EnergySystem.OnClickEnergyPack({})", i), [this, i] { BuyPack(i); });
  // LoadSceneAfter invokes this by name, so the two strings must stay equal.
  RegisterMethod("LoadSceneAfterEffect", [this] { engine().sceneManager().LoadScene("LandscapeScene"); });
  system_.AttachView(this);
  // Handed over once, here, so the field must be filled before Awake runs.
  system_.hooks().pendingMissionReward = pendingMissionReward;
}

void EnergyHud::Start() {
  system_.OnSceneStart();
  RefreshSwitch();
}

void EnergyHud::OnDestroy() {
  system_.DetachView(this);
  // The system outlives the scene and must not call into its missions afterwards.
  system_.hooks().pendingMissionReward = nullptr;
}

bool EnergyHud::Regenerating() {
  if (!global) return false;
  const uint64_t revision = global->prefs().Revision();
  // The cached answer holds while both the global and its store revision are unchanged, which
  // saves a string lookup each frame. A change to the switch that didn't raise the revision would
  // go unnoticed until the next store write.
  if (regenerationKnown_ && regenerationGlobal_ == global && regenerationRevision_ == revision) return regenerating_;
  regenerating_ =
      global->isEnergyEnabled() && !global->prefs().GetString(game::EnergySystem::kRegenerationTime).empty();
  regenerationKnown_ = true;
  regenerationGlobal_ = global;
  regenerationRevision_ = revision;
  return regenerating_;
}

void EnergyHud::Update() {
  if (Regenerating()) system_.RegenerateEnergyPoints();
  if (pulse_ != 0 && counter) {
    // "AddEP" swells the counter, "RemoveEP" shrinks it, for a quarter second.
    const float dt = engine().time().unscaledDeltaTime();
    // The size of pulse_ is the time left and its sign is the direction. Unscaled time keeps the
    // pulse going when game time is slowed or stopped.
    const float left = std::max(0.0f, std::abs(pulse_) - dt);
    // Half a sine wave: 0 at the start, 1 with 0.125 s left, 0 at the end. A spend therefore
    // shrinks the counter to 0.8 midway and a gain swells it to 1.3, and both finish at exactly 1.
    const float phase = std::sin(engine::kPi * left / kPulseSeconds);
    const float scale = 1 + (pulse_ > 0 ? 0.3f : -0.2f) * phase;
    counter->transform().SetLocalScale({scale, scale});
    pulse_ = left <= 0 ? 0 : std::copysign(left, pulse_);
  }
}

void EnergyHud::RefreshSwitch() { SetLabel(switchLabel, global && global->isEnergyEnabled() ? "ON" : "OFF"); }

void EnergyHud::SetCounter(int32_t shown) {
  const std::string text = std::to_string(shown);
  SetLabel(counter, text);
  SetLabel(popupPoints, text);
  SetLabel(popupTitle, shown <= system_.minEnergyPoints ? "OUT OF ENERGY" : "MORE ENERGY");
}

void EnergyHud::ShowHud(bool shown) { SetShown(hud, shown); }
void EnergyHud::ShowTimeBar(bool shown) { SetShown(timeBar, shown); }

void EnergyHud::SetCountdown(const std::string& text) {
  SetLabel(timeText, text);
  SetLabel(popupTimeText, text);
}

void EnergyHud::SetPacks(const std::vector<std::array<std::string, 2>>& packs) {
  // Walks the labels, not the packs, so missing packs blank their labels and extra ones are
  // ignored.
  for (size_t i = 0; i < packAmount.size(); ++i) {
    SetLabel(packAmount[i], i < packs.size() ? packs[i][0] : "");
    SetLabel(packPrice[i], i < packs.size() ? packs[i][1] : "");
  }
}

void EnergyHud::SetSocialTexts(const game::SocialEnergyTexts& texts) {
  for (auto& [holder, text] : googlePlayBadges) {
    SetShown(holder, !texts.googlePlayBonus.empty());
    SetLabel(text, texts.googlePlayBonus);
  }
  for (engine::Text* t : watchAdReward) SetLabel(t, texts.watchAdReward);
}

void EnergyHud::SetWatchAd(bool available, const std::string& label) {
  SetShown(watchAdActive, available);
  SetShown(watchAdDisabled, !available);
  SetLabel(watchAdText, label);
}

void EnergyHud::ShowEnergyPopup(bool shown) {
  // Repeated calls stop here, so the focus is not taken again while the popup is already open.
  if (IsShown(energyPopup) == shown) return;
  SetShown(energyPopup, shown);
  // Only opening moves the focus, with the watch-ad button passed along when it is on. Closing
  // leaves it alone; the close handler restores it afterwards.
  if (shown && focus)
    focus->EnableUi(energyPopup, watchAdActive && watchAdActive->activeSelf() ? watchAdActive : nullptr);
}

bool EnergyHud::EnergyPopupShown() const { return IsShown(energyPopup); }
void EnergyHud::ShowPlus(bool shown) { SetShown(plus, shown); }

void EnergyHud::ShowLoginPopup(const std::string& title, const std::string& info, const std::string& points) {
  SetLabel(loginTitle, title);
  SetLabel(loginInfo, info);
  SetLabel(loginPoints, points);
  SetShown(loginPopup, true);
  if (focus) focus->EnableUi(loginPopup);
}

void EnergyHud::HideLoginPopup() {
  SetShown(loginPopup, false);
  FocusCurrentScreen();
}

bool EnergyHud::LoginPopupShown() const { return IsShown(loginPopup); }

void EnergyHud::EnableClaim(bool enabled) {
  if (claimButton) claimButton->interactable = enabled;
}

bool EnergyHud::SettingsPopupShown() const { return IsShown(settingPopup); }

void EnergyHud::LoadSceneAfter(float seconds) { Invoke("LoadSceneAfterEffect", seconds); }

void EnergyHud::PlayButtonSound() {
  if (sound) sound->PlaySoundState(game::SoundState::UI_BTN);
}

void EnergyHud::FocusCurrentScreen() {
  if (!focus || !global) return;
  const auto it = screenPanels.find(global->currentStateID);
  // A screen without an entry, or with a null panel, leaves the focus where it is.
  if (it != screenPanels.end() && it->second) focus->EnableUi(it->second);
}

void EnergyHud::BuyPack(size_t pack) {
  if (purchases && pack < kPackSkus.size()) purchases->ProceedToPurchase(kPackSkus[pack]);
}

// ---- the heart flight -------------------------------------------------------------

void EnergyHud::FlyHearts(const std::string& origin, int32_t first, int32_t count,
                          std::function<void(int32_t value)> landed) {
  const auto it = anchors.find(origin);
  const engine::Vector2 from = it == anchors.end() ? engine::Vector2{0, 0} : it->second;
  // The values are the same as in a real flight: first 5 and count 3 give 6, 7 and 8. A count of 0
  // never calls landed.
  if (!isActiveAndEnabled() || !effects) {
    // No scene to fly in: every heart lands at once.
    for (int32_t i = 0; i < count; ++i) landed(first + i + 1);
    return;
  }
  StartCoroutine(Flight(from, first, count, std::move(landed)));
}

engine::Coroutine EnergyHud::Flight(engine::Vector2 from, int32_t first, int32_t count,
                                    std::function<void(int32_t value)> landed) {
  for (int32_t i = 0; i < count; ++i) {
    // The pitch climbs with each heart, 0.5, 0.6, 0.7 and so on, until the last landing resets it.
    if (sound && sound->coinAddSoundSrc) sound->coinAddSoundSrc->pitch = 0.5f + 0.1f * static_cast<float>(i);
    // Each heart runs on its own and takes landed by value, since it can still be flying after
    // this coroutine has ended.
    StartCoroutine(OneHeart(from, first + i + 1, landed));
    for (int f = 0; f < 3; ++f) co_await engine::NextFrame();
  }
}

engine::Coroutine EnergyHud::OneHeart(engine::Vector2 from, int32_t value, std::function<void(int32_t value)> landed) {
  engine::GameObject& heart =
      screens::Ui(scene(), fmt::format("FlyingHeart{}", heartSerial_++), effects, from, {48, 44});
  screens::Picture(heart, progression_art::RewardHeart());
  ++heartsInFlight_;
  if (sound) sound->PlaySoundState(game::SoundState::HEART_ADD);
  engine::Vector2 at = from;
  for (;;) {
    co_await engine::NextFrame();
    const engine::Vector2 d{heartTarget.x - at.x, heartTarget.y - at.y};
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    // From 50 away a heart moves to 30, then 10, and lands. Stopping within one step prevents
    // overshooting, and the division below never sees a distance of zero.
    if (distance <= kHeartStep) break;
    at = {at.x + d.x / distance * kHeartStep, at.y + d.y / distance * kHeartStep};
    heart.transform().SetLocalPosition(at);
  }
  heart.transform().SetLocalPosition(heartTarget);
  // Counted down before the callback, so code that landed runs no longer sees this heart in
  // heartsInFlight().
  --heartsInFlight_;
  const bool last = heartsInFlight_ == 0;
  landed(value);
  if (last && sound && sound->coinAddSoundSrc) sound->coinAddSoundSrc->pitch = 0.5f;
  Destroy(&heart);
}

}  // namespace ir::content
