/*
 * Keeps a self-contained battle scene that can be loaded, stepped and torn down inside a running
 * Game. The constructor gathers what the world needs (tables, texts, clips, input actions) and
 * registers a builder for the scene. Load sets the castle, then loads the scene, which runs Build
 * and refills the world and driver that the accessors return. Those accessors dereference
 * pointers, so Load has to come before them.
 */
#include "content/battle/battle_stage.h"

#include "content/texts/battle_texts.h"
#include "engine/scene.h"
#include "game/battle/ai_handler.h"
#include "game/battle/battle_driver.h"
#include "game/battle/sound_manager.h"
#include "game/core/game.h"
#include "game/state/config_response.h"

namespace ir::content {

std::vector<std::shared_ptr<const engine::AudioClip>> PlaceholderClips() {
  std::vector<std::shared_ptr<const engine::AudioClip>> clips;
  for (int i = 0; i < game::SoundManager::kClipCount; ++i) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = "placeholder" + std::to_string(i);
    c->sampleRate = 1000;
    c->samples.assign(i == 11 ? 1500 : 250, 0.0f);
    clips.push_back(std::move(c));
  }
  return clips;
}

// Members are initialised in declaration order: the owned seams come before seams_, and seams_
// before the context that dereferences it. Reordering the declarations in the header would break
// this.
BattleStage::BattleStage(game::Game& game, game::BattleSeams* seams, BattleStageOptions options)
    : game_(game),
      options_(options),
      ownSeams_(seams ? nullptr : std::make_unique<game::BattleSeams>(game.trace(), &game.engine().sceneManager())),
      seams_(seams ? seams : ownSeams_.get()),
      context_{game.global(), game.balanceTables(), game.aiHandlerStatics(),
               game.trace(),  game.random(),        game.reachability(),
               *seams_} {
  auto sheet = (game.options().assetsDir / "balance_sheet.json").string();
  game::BalanceSheetResult r = game::LoadBalanceSheetFile(sheet, game.global(), game.balanceTables());
  if (!r.ok()) error_ = r.Message();
  for (auto t : WaveEndHeadlines()) worldOptions_.waveEndHeadlines.emplace_back(t);
  for (auto t : WaveEndSubLines()) worldOptions_.waveEndSubLines.emplace_back(t);
  for (auto t : DeathMsgs()) worldOptions_.deathMsgs.emplace_back(t);
  if (options_.placeholderClips) worldOptions_.clips = PlaceholderClips();
  auto& menu = game.inputController().MenuSystem();
  worldOptions_.move = &menu.move;
  worldOptions_.jump = &menu.jump;
  worldOptions_.device = &game.device();
  menu.Enable();
  game.engine().sceneManager().Register(std::string(kSceneName), [this](engine::Scene& s) { Build(s); });
}

BattleStage::~BattleStage() {
  // The scene's controllers hold references into this stage.
  game_.engine().sceneManager().Register(std::string(kSceneName), [](engine::Scene&) {});
  // The empty builder is registered first, so this reload replaces the battle with an empty scene
  // while the stage's members are still alive.
  if (engine::Scene* s = game_.engine().activeScene(); s && s->name() == kSceneName)
    game_.engine().sceneManager().LoadSceneNow(kSceneName);
}

void BattleStage::Build(engine::Scene& scene) {
  world_ = BuildBattleWorld(scene, context_, worldOptions_);
  driver_ = &scene.CreateGameObject("BattleDriver").AddComponent<game::BattleDriver>(*world_.aiHandler);
}

void BattleStage::Load(int castle) {
  game::Global& g = game_.global();
  g.levelId = castle;
  if (options_.skipTutorials) {
    g.set_isTutorial(false);
    g.set_isTutorialForBomb(false);
    g.set_isTutorialForDragon(false);
  }
  // A run left behind (a test that stopped mid-battle) must not look started.
  game_.aiHandlerStatics().isGameStart = false;
  game_.engine().sceneManager().LoadSceneNow(kSceneName);
}

void BattleStage::Frame() {
  game_.engine().Frame();
  // A hook must not add to or remove from afterFrame, as that can invalidate this loop's
  // iterators.
  for (auto& f : afterFrame) f();
}

bool BattleStage::RunUntil(const std::function<bool()>& done, double seconds) {
  double end = game_.engine().time().realtimeSinceStartup() + seconds;
  // The condition is tested before the deadline, so a condition met by the last frame still
  // counts, and one that already holds runs no frame.
  while (!done()) {
    if (game_.engine().time().realtimeSinceStartup() >= end) return false;
    Frame();
  }
  return true;
}

}  // namespace ir::content
