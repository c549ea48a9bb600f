#pragma once
// The energy system's objects in the main scene: the counter with its plus
// button and timer bar (top right, over the castle map, pause and results
// screens), the energy popup with its watch-ad button and the three pack
// offers, the sign-in bonus popup, the settings popup's energy switch, the
// bonus badges beside the sign-in buttons, the daily-reward popup and the
// layer the hearts fly in. Built after the screens, so they draw above them.
#include <cstdint>
#include <vector>

#include "content/energy/daily_reward_popup.h"
#include "content/energy/energy_hud.h"
#include "content/screens/screens_scene.h"

namespace ir::game {
class DailyRewardSystem;
class IInAppPurchase;
class SoundManager;
}  // namespace ir::game

namespace ir::content {

struct EnergySceneInput {
  const screens::Screens* screens = nullptr;
  // The energy layer's canvas: above the screens and the mission popups,
  // below the toasts, the ads and the store's confirmation.
  engine::GameObject* canvas = nullptr;
  game::Global* global = nullptr;
  game::SoundManager* sound = nullptr;  // the battle world's (cues, the coin source)
  game::IInAppPurchase* purchases = nullptr;
  std::vector<int32_t> dailyRewards;  // the ladder's rewards, day 1..7
};

EnergyHud& BuildEnergyHud(engine::Scene& s, game::EnergySystem& system, const EnergySceneInput& in);
DailyRewardPopup& BuildDailyRewardPopup(engine::Scene& s, game::DailyRewardSystem& system, const EnergySceneInput& in);
// The layer the hearts fly in; made after every other overlay.
void BuildHeartLayer(engine::Scene& s, const EnergySceneInput& in, EnergyHud& hud);

}  // namespace ir::content
