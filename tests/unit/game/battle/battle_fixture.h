/*
 * Lets a test play a battle frame by frame without assets. StartRun writes the castle and tutorial
 * flags, loads the scene, which runs Build and fills the raw pointers, spends one frame on the
 * reset, and only then shows the buttons and opens the game for attacks. From there a test
 * alternates Release and Kill, both of which choose their action from the director's
 * currentAINumber. The pointers are null until the scene is loaded and refer to objects that
 * belong to the scene.
 */
#pragma once
// A small battle for the director's unit tests: an engine, a fresh game state
// with the 20-step tables of the shipped sheet's shape, and a scene holding
// the director, the hero's handler (with a short hero animator that raises
// Enable_Button_Flag at the end of each action), the sound player with
// silent clips, the four in-game buttons, the projectiles and the tagged
// objects the answer handlers are given. No art and no attackers' animators:
// tests release projectiles and report contacts by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/trigger_area.h"
#include "game/battle/ai_handler.h"
#include "game/battle/battle_driver.h"
#include "game/battle/input_handler.h"
#include "game/battle/sound_manager.h"
#include "unit/game/battle/trace_recorder.h"
#include "unit/game/state/state_fixture.h"

namespace ir::game::testing {

// Every trigger works from any state. The five action states fall back to idle when their clip
// ends, while DEATH has no such transition and raises no event, so the hero stays there until
// another trigger fires.
inline std::shared_ptr<const engine::AnimatorController> MiniHeroController() {
  auto clip = [](const std::string& name, float length, bool loop, bool flag) {
    auto c = std::make_shared<engine::AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    // The event sits just inside the clip, at 0.78 s of a 0.8 s block, so that it is reached
    // before the clip-end transition leaves the state. A flagged clip must therefore be longer
    // than 0.02 s.
    if (flag) c->events.push_back({length - 0.02f, "Enable_Button_Flag"});
    return std::shared_ptr<const engine::AnimationClip>(c);
  };
  auto c = std::make_shared<engine::AnimatorController>();
  // Transitions find states by these exact names. The clip names are separate, so JUMP BLOCK plays
  // a clip called top.
  c->states = {engine::State("FIGHTER IDLE", clip("idle", 2, true, false)),
               engine::State("LEFT BLOCK", clip("left", 0.8f, false, true)),
               engine::State("RIGHT BLOCK", clip("right", 0.8f, false, true)),
               engine::State("JUMP", clip("jump", 0.9f, false, true)),
               engine::State("JUMP BLOCK", clip("top", 0.9f, false, true)),
               engine::State("EXCITEMENT", clip("cheer", 1.0f, false, true)),
               engine::State("DEATH", clip("death", 0.6f, false, false))};
  c->parameters.push_back({engine::AnimatorParameter::Type::Float, "IdleBlendID", 1});
  // The list type is written out because a range-for can't deduce one from nested braces. Four
  // different hit triggers lead to the same DEATH state.
  for (auto [trigger, to] : std::initializer_list<std::pair<const char*, const char*>>{{"Left_Block", "LEFT BLOCK"},
                                                                                       {"Right_Block", "RIGHT BLOCK"},
                                                                                       {"Jump", "JUMP"},
                                                                                       {"Jump_Block", "JUMP BLOCK"},
                                                                                       {"Excitement", "EXCITEMENT"},
                                                                                       {"RightHitPart1", "DEATH"},
                                                                                       {"LeftHitPart1", "DEATH"},
                                                                                       {"ChariotHitPart1", "DEATH"},
                                                                                       {"Burn_Player", "DEATH"}})
    c->transitions.push_back(engine::FromAnyState(to, trigger));
  for (const char* s : {"LEFT BLOCK", "RIGHT BLOCK", "JUMP", "JUMP BLOCK", "EXCITEMENT"})
    c->transitions.push_back(engine::OnClipEnd(s, "FIGHTER IDLE"));
  c->defaultState = "FIGHTER IDLE";
  return c;
}

// Progression tables like the shipped sheet's: kills 3, 4, 5, 6, 6, 7, ...
// and a speed-up before steps 4, 7, 9, ... (index 4, 7, 9, 11, 13, 15, 17, 19).
inline void FillTables(AIHandlerTables& t) {
  // Each table holds 20 entries, so one step index is valid in all of them. A step added here
  // needs an entry in every table.
  t.maxEnemies_Array = {3, 4, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 15};
  // Speeds are the same at every step, so only the kill counts and the speed-up flags vary as a
  // run advances.
  t.spear_speed_Array.assign(20, 6.0f);
  t.bombSpeedArray.assign(20, 1.0f);
  t.fireBallSpeedArray.assign(20, 5.0f);
  t.wave_SpeedUp_Array.assign(20, false);
  for (int i : {4, 7, 9, 11, 13, 15, 17, 19}) t.wave_SpeedUp_Array[static_cast<size_t>(i)] = true;
  t.character_AnimSpeed_Array.assign(20, 1.0f);
  t.death_AnimSpeed_Array.assign(20, 1.0f);
  t.enemy_AnimSpeed_Array.assign(20, 1.0f);
}

// The leading colons on ::testing::Test are needed: inside this namespace a bare testing would
// mean ir::game::testing. StateFixture supplies global and logger, and the members after it build
// on one another, so their order matters: engine before trace, trace before seams, and ctx after
// all that it takes.
struct BattleFixture : StateFixture, ::testing::Test {
  // The fixed seed makes the random draws repeat from run to run.
  platform::RandomSource random{7};
  engine::Engine engine{logger, random};
  // The lambda reads the engine's clocks on each call, giving game time first and real time
  // second.
  TraceRecorder trace{[this] { return std::pair{engine.time().time(), engine.time().realtimeSinceStartup()}; }};
  RecordingSeams seams{trace};
  BalanceTables tables;
  AIHandlerStatics statics;
  platform::Reachability reachability;
  BattleContext ctx{global, tables, statics, trace, random, reachability, seams};

  // Set by Build and owned by the scene, so never delete these. Loading the scene again points
  // them at new objects.
  AIHandler* ai = nullptr;
  InputHandler* input = nullptr;
  SoundManager* sound = nullptr;
  BattleDriver* driver = nullptr;
  engine::Animator* hero = nullptr;
  // Objects a projectile can touch, by tag.
  engine::Transform *fighter = nullptr, *shield = nullptr, *towerRight = nullptr, *towerLeft = nullptr,
                    *chariotLeft = nullptr, *chariotRight = nullptr;

  // Registering only stores the builder. Build runs when the scene is loaded, by which time the
  // tables are filled. The lambda holds this, so the fixture must stay where it was constructed.
  BattleFixture() {
    FillTables(tables.AIHandler);
    engine.sceneManager().Register("Battle", [this](engine::Scene& s) { Build(s); });
  }

  // Returns the transform, since that is what the director's answer handlers are given.
  engine::Transform* Tagged(engine::Scene& s, const std::string& name, const std::string& tag) {
    engine::GameObject& o = s.CreateGameObject(name);
    o.SetTag(tag);
    return &o.transform();
  }

  // The order follows the links: sound first, because director and hero both point to it, then the
  // director, because the hero's InputHandler and the driver take a reference to it.
  void Build(engine::Scene& s) {
    engine::GameObject& audio = s.CreateGameObject("SoundManager");
    sound = &audio.AddComponent<SoundManager>(global, trace, random);
    sound->bgSoundSrc = &audio.AddComponent<engine::AudioSource>();
    sound->tapSoundSrc = &audio.AddComponent<engine::AudioSource>();
    sound->inGameSoundSrc = &audio.AddComponent<engine::AudioSource>();
    sound->inGameDeathLoop = &audio.AddComponent<engine::AudioSource>();
    sound->dragonSoundSrc = &audio.AddComponent<engine::AudioSource>();
    sound->coinAddSoundSrc = &audio.AddComponent<engine::AudioSource>();
    // Fills every clip slot, so that a lookup by clip number finds an entry.
    for (int i = 0; i < SoundManager::kClipCount; ++i) {
      auto c = std::make_shared<engine::AudioClip>();
      c->sampleRate = 1000;
      // At 1000 samples a second, 300 samples last 0.3 s, while the 1500 of slot 11 last 1.5 s.
      c->samples.assign(i == 11 ? 1500 : 300, 0.0f);
      sound->audioClips.push_back(c);
    }

    engine::GameObject& director = s.CreateGameObject("AIHandler");
    ai = &director.AddComponent<AIHandler>(ctx);
    ai->sound = sound;
    // Heading and subheading at the same index carry the same number, so a test can tell from the
    // shown text which entry was picked.
    for (int i = 0; i < 100; ++i) {
      ai->wave_end_text_Array_1.push_back("Head " + std::to_string(i));
      ai->wave_end_text_Array_2.push_back("Sub " + std::to_string(i));
    }
    ai->Death_Msgs = {"Ouch", "Oof"};
    for (size_t i = 0; i < 7; ++i) {
      engine::GameObject& p = s.CreateGameObject(std::string(kProjectileNames[i]));
      // Slots 2 and 3 share one tag but keep separate object names. For the others, tag and name
      // are the same.
      p.SetTag(i == 2 || i == 3 ? "ChariotArrow" : std::string(kProjectileNames[i]));
      p.AddComponent<engine::TriggerArea>(engine::Vector2{0.5f, 0.1f});
      // The slot index follows kProjectileNames, so both arrays must keep the same order.
      ai->aiObjects[i] = &p.transform();
    }
    auto text = [&s](const std::string& name) {
      engine::GameObject& o = s.CreateGameObject(name);
      return &o.AddComponent<engine::Text>();
    };
    ai->countdown_lable = text("Countdown");
    ai->countdown_lable->gameObject().SetActive(false);
    ai->waveTextHead = text("WaveHead");
    ai->waveTextSubHead = text("WaveSub");
    ai->scoreLabel = text("Score");
    ai->highScoreLabel = text("HighScoreLabel");
    // This is the transform of the label itself, not a second object, so switching it off on the
    // next line hides the label too.
    ai->HighScoreText = &ai->highScoreLabel->transform();
    ai->HighScoreText->gameObject().SetActive(false);
    for (size_t i = 0; i < 4; ++i)
      ai->InGameButtons[i] = &s.CreateGameObject("Button" + std::to_string(i)).AddComponent<engine::Button>();

    engine::GameObject& heroObj = s.CreateGameObject("Hero");
    heroObj.SetTag("Fighter");
    fighter = &heroObj.transform();
    ai->playerCollider = &heroObj.AddComponent<engine::TriggerArea>(engine::Vector2{3.72f, 4.41f});
    hero = &heroObj.AddComponent<engine::Animator>(MiniHeroController());
    input = &heroObj.AddComponent<InputHandler>(ctx, *ai);
    input->sound = sound;
    input->playerAnimator = hero;
    // The two handlers refer to each other. InputHandler takes the director in its constructor, so
    // the link back can only be made once it exists.
    ai->inputHandler = input;
    ai->playerAnimator = hero;

    shield = Tagged(s, "ShieldR", "Shield_Block");
    towerRight = Tagged(s, "TowerRightHit", "TowerRight");
    towerLeft = Tagged(s, "TowerLeftHit", "TowerLeft");
    chariotLeft = Tagged(s, "ChariotLeftHit", "Chariot Left");
    chariotRight = Tagged(s, "ChariotRightHit", "Chariot Right");
    // The towers carry trigger areas that the director also holds. The shield and chariot objects
    // have only their tags.
    ai->towerRightCollider = &towerRight->gameObject().AddComponent<engine::TriggerArea>(engine::Vector2{1, 3});
    ai->towerLeftCollider = &towerLeft->gameObject().AddComponent<engine::TriggerArea>(engine::Vector2{1, 3});

    driver = &s.CreateGameObject("BattleDriver").AddComponent<BattleDriver>(*ai);
    // Set before the first frame runs, because StartRun carries out the opening steps itself.
    driver->startRun = false;
  }

  // A run of the castle with no tutorial, attacks allowed from the first frame.
  void StartRun(int castle) {
    // Castle and tutorial flags are written before loading, so the scene's first frame already
    // sees them.
    global.levelId = castle;
    global.set_isTutorial(false);
    global.set_isTutorialForBomb(false);
    global.set_isTutorialForDragon(false);
    engine.sceneManager().LoadSceneNow("Battle");
    engine.Frame();  // Start: the run's reset
    // As at the end of the opening sequence.
    ai->ShowInGameButtons(true);
    statics.isGameStart = true;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame();
  }
  // Counts on 30 frames to a second: 0.5 s is 15 frames, and 1.01 s gives 30.3, so 30. Rounding
  // keeps a product that lands just under a whole number from losing a frame.
  void RunSeconds(double s) { Frames(static_cast<int>(std::lround(s * 30))); }
  double Now() const { return engine.time().time(); }
  // The projectile of the current attack is out (its throw frame arrived).
  void Release() {
    // The range test relies on the bomb numbers lying together, from kRightBomb up to kLeftBomb.
    // All other attacks, chariots included, use the spear flag.
    if (ai->currentAINumber >= kRightBomb && ai->currentAINumber <= kLeftBomb)
      ai->throw_Bomb = true;
    else
      ai->Throw_Spear = true;
    // The flag alone moves nothing; the frame gives the director the chance to act on it.
    engine.Frame();
  }
  // The current attack is answered: the projectile reaches its thrower.
  void Kill() {
    // Calls the contact handler directly, with no collision and no frame. Both bombs go through
    // the same handler, and the tower passed in tells the side. An attack number without a case is
    // left unanswered.
    switch (ai->currentAINumber) {
      case kRightSpear: ai->TowerRightArrowAction(*towerRight); break;
      case kLeftSpear: ai->TowerLeftArrowAction(*towerLeft); break;
      case kChariots: ai->ChariotRightArrowAction(*chariotLeft); break;
      case kRightBomb: ai->ChariotUpShieledAction(*towerRight); break;
      case kLeftBomb: ai->ChariotUpShieledAction(*towerLeft); break;
      default: break;
    }
  }
  // Releases and kills the current attack, then lets the next one start.
  void ReleaseAndKill() {
    // Takes two frames in all, one inside Release and one after the kill. Kill must come second,
    // since it answers a projectile that is already out.
    Release();
    Kill();
    engine.Frame();
  }
};

}  // namespace ir::game::testing
