#pragma once
// The daily-reward popup: seven day slots (a plate, the day, its reward,
// the state text and a tick) and a close button. As the scene's daily-reward
// object it asks the process-wide DailyRewardSystem to evaluate the ladder
// when it first runs, and shows what that evaluation decided.
#include <array>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "game/energy/daily_reward_system.h"

namespace ir::engine {
class GameObject;
class Image;
class Text;
}  // namespace ir::engine
namespace ir::game {
class CanvasGroupManager;
class Global;
class SoundManager;
}  // namespace ir::game

namespace ir::content {

// One day's slot: bG_2, text_Claim, tick_Image.
struct DailyRewardUI {
  engine::Image* bG_2 = nullptr;
  engine::Text* text_Claim = nullptr;
  engine::GameObject* tick_Image = nullptr;
};

class DailyRewardPopup final : public engine::Behaviour, public game::DailyRewardView {
public:
  explicit DailyRewardPopup(game::DailyRewardSystem& system) : system_(system) {}

  engine::GameObject* dailyRewardPopUp = nullptr;
  std::array<DailyRewardUI, 7> dailyRewardUI{};
  engine::Color highlightColor = engine::Color::white();
  engine::Color disabledColor = engine::Color::white();
  engine::Color highlightTextColor = engine::Color::white();
  engine::Color disabledTextColor = engine::Color::white();
  game::CanvasGroupManager* focus = nullptr;
  engine::GameObject* returnFocus = nullptr;  // the castle map's panel
  game::SoundManager* sound = nullptr;

  void ShowPopup(const std::array<game::DailyRewardSlot, 7>& slots) override;
  void HidePopup() override;
  void PlayButtonSound() override;

protected:
  void Awake() override;
  void Start() override;

private:
  game::DailyRewardSystem& system_;
};

}  // namespace ir::content
