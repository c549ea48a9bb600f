#pragma once
// The energy side of the process, made once (by the first main scene) and
// kept in the game's service registry: the EnergySystem (registered as
// game::IEnergy and game::IEnergyScreens, the ways the rest of the game
// reaches energy), the daily reward, the desktop's reminder handler and the
// reminder manager. BuildEnergyScene adds a main scene's objects: the
// counter and popups, the daily-reward popup, and the object that tells the
// reminders when the game leaves and comes back.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/behaviour.h"
#include "game/energy/daily_reward_system.h"
#include "game/energy/energy_system.h"
#include "game/energy/notification_manager.h"
#include "platform/reminders.h"

namespace ir::engine {
class Scene;
}
namespace ir::game {
class Game;
class SoundManager;
}  // namespace ir::game

namespace ir::content {

namespace screens {
struct Screens;
}

// Declared in the order of building.
struct EnergyProcess {
  std::shared_ptr<game::EnergySystem> system;
  std::unique_ptr<game::DailyRewardSystem> daily;
  std::unique_ptr<platform::DesktopReminders> reminders;
  std::unique_ptr<game::NotificationManager> notifications;
  // The application is in the background (focus lost, minimised).
  bool inBackground = false;
};

// Reminders are kept in the data folder's reminders.json (none without a
// data folder); a due reminder is shown through notify-send only in a
// window session where the program is on $PATH.
EnergyProcess& EnsureEnergy(game::Game& game);

// Tells the reminders about the application's focus and quit, and shows due
// reminders while the game is in the background. The reminder manager's
// start-up step runs when the first one starts.
class ReminderFocus final : public engine::Behaviour {
public:
  explicit ReminderFocus(EnergyProcess& process) : process_(process) {}

protected:
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationQuit() override;

private:
  EnergyProcess& process_;
};

// `pendingMissionReward`: the scene's pending mission reward (may be empty).
void BuildEnergyScene(engine::Scene& scene, game::Game& game, const screens::Screens& built, game::SoundManager* sound,
                      std::function<int32_t()> pendingMissionReward);

}  // namespace ir::content
