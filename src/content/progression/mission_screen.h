#pragma once
// The mission screen's objects on the 1280 x 720 canvas, in the screens'
// visual language: the ladder of six rank rows of three item pictures (only
// the rows inside the window show while the grid scrolls), the rank card
// with the hero's portrait, the statistics panel, the current-mission popup
// of the battle and pause screens, the castle map's mission popup and
// mission button, the results screen's announcement contents and mission
// button, the found item flying up in battle and the helmet change after a
// rank-up. BuildMissionScreen creates them, the MissionMenuState and its
// wiring to the scene's progression parts.
#include "content/progression/progression_scene.h"
#include "content/screens/screens_scene.h"
#include "engine/behaviour.h"
#include "engine/sprite_renderer.h"

namespace ir::engine {
class Image;
class CanvasGroup;
}  // namespace ir::engine

namespace ir::content {

// A short celebration: the object shows, its picture grows in with rays
// turning behind it, holds, fades and hides itself again (game time).
class PopEffect : public engine::Behaviour {
public:
  engine::Image* picture = nullptr;
  engine::GameObject* rays = nullptr;
  engine::CanvasGroup* group = nullptr;
  float duration = 2.2f;
  float rise = 0;  // canvas units the picture climbs over the effect

  void Play(std::shared_ptr<const engine::VectorArt> art);
  float age() const { return age_; }

protected:
  void OnEnable() override;
  void Update() override;

private:
  float age_ = 0;
  engine::Vector3 home_{};
  bool homeKnown_ = false;
};

// Shows only the rows whose centre lies inside [yMin, yMax] (canvas units),
// so the scrolled grid never spills over the header.
class GridWindow : public engine::Behaviour {
public:
  std::vector<engine::GameObject*> rows;
  float yMin = -360, yMax = 360;

  void Apply();

protected:
  void Update() override { Apply(); }
  void OnEnable() override { Apply(); }
};

// Puts the current-mission popup where it reads on the screen that shows it:
// over the pause board while the pause panel is up, else (the battle's
// opening) in the reading band under the hero, clear of him and the score.
class MissionPopupPlacement : public engine::Behaviour {
public:
  engine::GameObject* pausePanel = nullptr;
  engine::Vector2 battleSpot{0, -170};
  engine::Vector2 pauseSpot{0, 190};

protected:
  void OnEnable() override { Update(); }
  void Update() override;
};

// What the main scene's builder hands the mission screen: the scene's
// progression parts, the built screens and battle HUD, and the sound hook.
struct MissionScreenInput {
  ProgressionScene* parts = nullptr;
  const screens::Screens* screens = nullptr;
  const screens::BattleHud* hud = nullptr;
  // The battle's seams (the run-start popup is shown on this screen).
  MissionBattleSeams* seams = nullptr;
  // SoundManager.DeathSoundInterrupt, if the scene has a sound player.
  std::function<void(bool)> deathSoundInterrupt;
};

// Builds the screen and its popups, adds it to the state machine and
// connects handler, model, seams and the process's missions to it.
game::MissionMenuState& BuildMissionScreen(engine::Scene& scene, const MissionScreenInput& input);

}  // namespace ir::content
