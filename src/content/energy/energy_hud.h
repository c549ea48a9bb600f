#pragma once
// The energy system's side of the main scene: EnergyHud is the scene's
// EnergyView (the counter with its plus button and timer bar, the energy
// popup, the sign-in bonus popup, the settings popup's energy switch and
// the bonus badges) and the object that runs the energy each frame: the
// regeneration step while a step is running, the counter's spend and gain
// pulses, and the heart flights. It attaches itself to the process-wide
// EnergySystem for the scene's life and registers the popups' handlers.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "game/energy/energy_system.h"
#include "game/energy/energy_view.h"

namespace ir::engine {
class Button;
class GameObject;
class Text;
}  // namespace ir::engine
namespace ir::game {
class CanvasGroupManager;
class IInAppPurchase;
class SoundManager;
}  // namespace ir::game

namespace ir::content {

class EnergyHud final : public engine::Behaviour, public game::EnergyView {
public:
  explicit EnergyHud(game::EnergySystem& system) : system_(system) {}

  // Scene references, set by the builder.
  engine::GameObject* hud = nullptr;  // healthLableHUD
  engine::Text* counter = nullptr;    // HUDEPText
  engine::GameObject* plus = nullptr;
  engine::GameObject* timeBar = nullptr;
  engine::Text* timeText = nullptr;
  engine::GameObject* energyPopup = nullptr;
  engine::Text* popupTitle = nullptr;
  engine::Text* popupPoints = nullptr;
  engine::Text* popupTimeText = nullptr;
  engine::GameObject* watchAdActive = nullptr;
  engine::GameObject* watchAdDisabled = nullptr;
  engine::Text* watchAdText = nullptr;
  std::array<engine::Text*, 2> watchAdReward{};
  std::array<engine::Text*, 3> packAmount{};
  std::array<engine::Text*, 3> packPrice{};
  engine::GameObject* loginPopup = nullptr;
  engine::Text* loginTitle = nullptr;
  engine::Text* loginInfo = nullptr;
  engine::Text* loginPoints = nullptr;
  engine::Button* claimButton = nullptr;
  std::vector<std::pair<engine::GameObject*, engine::Text*>> googlePlayBadges;
  engine::GameObject* settingPopup = nullptr;
  engine::Text* switchLabel = nullptr;
  engine::GameObject* effects = nullptr;           // the hearts' layer, centred on the canvas
  engine::Vector2 heartTarget{};                   // heathMainPosition
  std::map<std::string, engine::Vector2> anchors;  // the flights' start points
  game::CanvasGroupManager* focus = nullptr;
  // The panels that get the focus back when a popup closes, per screen.
  std::map<game::StateID, engine::GameObject*> screenPanels;
  game::SoundManager* sound = nullptr;
  game::IInAppPurchase* purchases = nullptr;
  game::Global* global = nullptr;
  // The pending mission reward of this scene's missions (the system asks it
  // while the scene lives).
  std::function<int32_t()> pendingMissionReward;

  // --- game::EnergyView ------------------------------------------------------
  void SetCounter(int32_t shown) override;
  void ShowHud(bool shown) override;
  void ShowTimeBar(bool shown) override;
  void SetCountdown(const std::string& text) override;
  void SetPacks(const std::vector<std::array<std::string, 2>>& packs) override;
  void SetSocialTexts(const game::SocialEnergyTexts& texts) override;
  void SetWatchAd(bool available, const std::string& label) override;
  void ShowEnergyPopup(bool shown) override;
  bool EnergyPopupShown() const override;
  void ShowPlus(bool shown) override;
  void ShowLoginPopup(const std::string& title, const std::string& info, const std::string& points) override;
  void HideLoginPopup() override;
  bool LoginPopupShown() const override;
  void EnableClaim(bool enabled) override;
  bool SettingsPopupShown() const override;
  void PlayRemoveEP() override { pulse_ = -kPulseSeconds; }
  void PlayAddEP() override { pulse_ = kPulseSeconds; }
  void FlyHearts(const std::string& origin, int32_t first, int32_t count,
                 std::function<void(int32_t value)> landed) override;
  void LoadSceneAfter(float seconds) override;
  void PlayButtonSound() override;

  // The switch's label follows the stored switch.
  void RefreshSwitch();
  int heartsInFlight() const { return heartsInFlight_; }

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  static constexpr float kPulseSeconds = 0.25f;
  engine::Coroutine Flight(engine::Vector2 from, int32_t first, int32_t count,
                           std::function<void(int32_t value)> landed);
  engine::Coroutine OneHeart(engine::Vector2 from, int32_t value, std::function<void(int32_t value)> landed);
  void FocusCurrentScreen();
  void BuyPack(size_t pack);
  // Whether the regeneration step runs this frame: the switch is on and a
  // regeneration time is stored. Read again only after a store write.
  bool Regenerating();

  game::EnergySystem& system_;
  float pulse_ = 0;
  int heartsInFlight_ = 0;
  int heartSerial_ = 0;
  bool regenerating_ = false;
  bool regenerationKnown_ = false;
  const game::Global* regenerationGlobal_ = nullptr;
  uint64_t regenerationRevision_ = 0;
};

}  // namespace ir::content
