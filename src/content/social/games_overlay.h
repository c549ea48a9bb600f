#pragma once
// The local games service's own screens drawn inside the game window, above
// the game and its ads (a canvas of its own, sorting order 205), rebuilt
// with every main scene and following the service's open screen each frame:
// - the leaderboards: one column per castle with its best players and the
//   player's own rank and score;
// - the achievements: the game's 24 achievements, the unlocked ones lit.
// While a screen is up it swallows the pointer, the game's own back, move
// and jump actions are off and the focus stays on its close button
// (GamesCloseButton): Enter / the pad's A press it, Escape / B / a remote's
// back close the screen, and the mouse clicks it. Closing is traced as a
// "games" event "ScreenClosed".
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/modal_focus.h"
#include "engine/behaviour.h"
#include "platform/services/games_service.h"

namespace ir::platform {
class Trace;
}
namespace ir::engine {
class GameObject;
class InputActionMap;
class Text;
}  // namespace ir::engine

namespace ir::content {

class GamesOverlay : public engine::Behaviour {
public:
  static constexpr std::size_t kBoardRows = 6;
  static constexpr std::size_t kAchievementCount = 24;

  GamesOverlay(platform::LocalGamesService& service, std::array<std::string, 3> leaderboardIds,
               std::array<std::string, kAchievementCount> achievementIds, engine::InputActionMap* gameActions,
               platform::Trace* trace)
      : service_(service),
        leaderboardIds_(std::move(leaderboardIds)),
        achievementIds_(std::move(achievementIds)),
        gameActions_(gameActions),
        trace_(trace) {}

  engine::GameObject* root = nullptr;
  engine::GameObject* leaderboards = nullptr;
  engine::GameObject* achievements = nullptr;
  engine::GameObject* closeButton = nullptr;
  engine::Text* header = nullptr;
  engine::Text* summary = nullptr;
  std::array<std::array<engine::Text*, kBoardRows>, 3> rows{};
  std::array<engine::Text*, 3> own{};
  std::array<engine::Text*, kAchievementCount> achievementTexts{};

  // The close button's handler ("GamesOverlay.Close") and the back press.
  void Close();
  bool covering() const { return shown_.has_value(); }

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

private:
  void Refresh();
  void Fill(platform::GamesScreen screen);
  void Cover(bool cover);
  engine::Coroutine KeepFocus();

  platform::LocalGamesService& service_;
  const std::array<std::string, 3> leaderboardIds_;
  const std::array<std::string, kAchievementCount> achievementIds_;
  engine::InputActionMap* gameActions_;
  platform::Trace* trace_;
  std::optional<platform::GamesScreen> shown_;
  ModalFocus focus_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Builds the overlay on the active main scene.
GamesOverlay& BuildGamesOverlay(engine::Scene& scene, platform::LocalGamesService& service,
                                std::array<std::string, 3> leaderboardIds,
                                std::array<std::string, GamesOverlay::kAchievementCount> achievementIds,
                                engine::InputActionMap* gameActions, platform::Trace* trace);

}  // namespace ir::content
