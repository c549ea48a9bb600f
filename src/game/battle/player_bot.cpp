#include "game/battle/player_bot.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "engine/transform.h"
#include "game/battle/ai_handler.h"

namespace ir::game {

namespace {
// The attack kind each projectile (index of aiObjects) belongs to.
constexpr std::array<int, 7> kKindOfProjectile{kRightSpear, kLeftSpear, kChariots, kChariots,
                                               kRightBomb,  kLeftBomb,  kFireBall};
// Where the hero's middle is, above his feet (world units).
constexpr float kHeroMiddleHeight = 1.6f;
// Slower than this (units per second) a projectile counts as standing.
constexpr float kMovingSpeed = 0.5f;
// How long after a press that left the tutorial freeze standing the bot
// looks again (its reaction time comes on top).
constexpr double kPressAgainSeconds = 0.3;
}  // namespace

// The first draw of a generator of the seed: a stream of its own, apart from
// the game's generator of the same seed.
PlayerBot::PlayerBot(engine::Engine& engine, uint64_t seed, PlayerBotSettings settings)
    : engine_(engine), random_(platform::RandomSource(seed).NextU64()), settings_(settings) {}

int PlayerBot::ControlFor(int kind) {
  switch (kind) {
    case kRightSpear: return 1;
    case kLeftSpear: return 0;
    default: return 2;
  }
}

float PlayerBot::LeadFor(int kind) {
  // Blocks and the overhead shield hold for most of a second, a jump clears
  // the ground for a little less; bombs speed up as they fall, so their
  // estimate runs late and the bot aims earlier.
  switch (kind) {
    case kRightSpear:
    case kLeftSpear: return 0.25f;
    case kChariots: return 0.22f;
    default: return 0.4f;
  }
}

float PlayerBot::ContactRadiusFor(int kind) {
  switch (kind) {
    case kRightSpear:
    case kLeftSpear: return 1.8f;  // the raised side shield
    case kChariots: return 1.2f;   // the hero's legs
    default: return 2.0f;          // the overhead shield
  }
}

void PlayerBot::FindDirector() {
  int loads = engine_.sceneManager().loadCount();
  if (loads == sceneLoads_) return;
  sceneLoads_ = loads;
  director_ = nullptr;
  renderers_ = {};
  if (engine::Scene* scene = engine_.activeScene()) {
    auto found = scene->FindObjectsOfType<AIHandler>();
    if (!found.empty()) director_ = found.front();
  }
  if (director_)
    for (size_t i = 0; i < renderers_.size(); ++i)
      if (engine::Transform* t = director_->aiObjects[i])
        renderers_[i] = t->gameObject().GetComponent<engine::SpriteRenderer>();
  Forget();
  pressControl_ = -1;
  wasFrozen_ = false;
}

void PlayerBot::Forget() {
  last_ = {};
  episodeKind_ = -1;
  decided_ = false;
}

std::pair<int, double> PlayerBot::WatchProjectiles(const AIHandler& ai, double now) {
  engine::Vector2 hero{0, 0};
  if (ai.playerAnimator) {
    // The hero's anchor stands still while he jumps; his own position does not.
    const engine::Transform& t = ai.playerAnimator->transform();
    const engine::Transform* anchor = t.parent() ? t.parent() : &t;
    hero = anchor->position().xy() + engine::Vector2{0, kHeroMiddleHeight};
  }

  // Where each projectile in the air is, and the one that will arrive first.
  double dt = now - lastSeen_;
  int soonestKind = -1;
  double soonest = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < ai.aiObjects.size(); ++i) {
    engine::Transform* t = ai.aiObjects[i];
    Sighting now_seen;
    if (t && t->gameObject().activeInHierarchy()) {
      engine::SpriteRenderer* r = renderers_[i];
      bool visible = r && r->enabled();
      // The fireball may be drawn by its effect alone: it shows once it has
      // left the dragon's mouth.
      if (!visible && i == 6) visible = (t->localPosition().xy() - ai.aiObjectResetPos[i]).magnitude() > 0.05f;
      if (visible) {
        now_seen.seen = true;
        now_seen.position = t->position().xy();
        now_seen.distance = (now_seen.position - hero).magnitude();
      }
    }
    const Sighting& before = last_[i];
    if (now_seen.seen && before.seen && dt > 1e-6) {
      double closing = static_cast<double>(before.distance - now_seen.distance) / dt;
      int kind = kKindOfProjectile[i];
      if (closing > static_cast<double>(kMovingSpeed)) {
        double tau = static_cast<double>(now_seen.distance - ContactRadiusFor(kind)) / closing;
        if (tau < soonest) {
          soonest = tau;
          soonestKind = kind;
        }
      }
    }
    last_[i] = now_seen;
  }
  lastSeen_ = now;
  return {soonestKind, soonest};
}

void PlayerBot::Decide(const AIHandler& ai, double now, int soonestKind, double soonest) {
  double reaction = settings_.reactionMs / 1000.0;
  if (soonestKind >= 0) {
    if (episodeKind_ < 0) {
      episodeKind_ = soonestKind;
      decided_ = false;
    }
  } else if (!ai.stopInTutorial && pressControl_ < 0) {
    // Nothing comes at the hero any more: the attack is over.
    episodeKind_ = -1;
    decided_ = false;
  }
  bool frozen = ai.stopInTutorial && episodeKind_ >= 0;
  if (frozen && !wasFrozen_) pressedInFreeze_ = false;
  wasFrozen_ = frozen;
  // The freeze still stands after the bot's press: that press went to a
  // greyed control or came before the input was allowed again.
  if (frozen && decided_ && pressControl_ < 0 && (!pressedInFreeze_ || now + 1e-6 >= lastPressAt_ + kPressAgainSeconds))
    decided_ = false;
  if (episodeKind_ >= 0 && !decided_ &&
      (frozen || (soonestKind >= 0 && soonest <= static_cast<double>(LeadFor(episodeKind_)) + reaction))) {
    decided_ = true;
    int control = ControlFor(episodeKind_);
    if (settings_.errorRate > 0 && random_.Value01() < settings_.errorRate) {
      control = (control + 1 + random_.Range(0, 2)) % 3;
      ++mistakes_;
    }
    pressControl_ = control;
    pressAt_ = now + reaction;
  }
}

void PlayerBot::Update() {
  FindDirector();
  if (!director_) return;
  AIHandler& ai = *director_;
  double now = engine_.time().realtimeSinceStartup();
  if (ai.isPlayerDie) {
    Forget();
    pressControl_ = -1;
    wasFrozen_ = false;
    lastSeen_ = now;
    return;
  }

  const auto [soonestKind, soonest] = WatchProjectiles(ai, now);
  Decide(ai, now, soonestKind, soonest);
  const bool frozen = ai.stopInTutorial && episodeKind_ >= 0;
  // A key pressed now lands in the next frame, as a player's would.
  if (pressControl_ >= 0 && now + 1e-6 >= pressAt_) {
    engine_.inputFeed().Press(kKeys[static_cast<size_t>(pressControl_)]);
    engine_.inputFeed().Release(kKeys[static_cast<size_t>(pressControl_)]);
    ++presses_;
    pressControl_ = -1;
    lastPressAt_ = now;
    if (frozen) pressedInFreeze_ = true;
  }
}

}  // namespace ir::game
