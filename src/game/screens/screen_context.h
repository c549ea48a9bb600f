#pragma once
// What every screen of the main scene reaches: the process-wide state and
// services (ScreenContext, handed over by the scene builder), the screens'
// own process-wide values (ScreensStatics, the design's static fields that
// outlive a scene) and the scene's screens and shared controllers
// (ScreenRoot, the component the builder fills with the scene references).
#include <string>

#include "engine/engine.h"
#include "game/ads/i_ad_manager.h"
#include "game/analytics/analytics.h"
#include "game/energy/i_energy_screens.h"
#include "game/purchases/i_in_app_purchase.h"
#include "game/screens/battle_link.h"
#include "game/screens/later_parts.h"
#include "game/state/ai_handler_statics.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"
#include "platform/log.h"
#include "platform/reachability.h"
#include "platform/trace.h"
#include "platform/wall_clock.h"

namespace ir::game {

class CanvasGroupManager;
class DeathMenuState;
class InGameState;
class LevelSelection;
class MainMenuState;
class MenuSystem;
class PauseMenuState;
class Toast;
class WatchVideoState;

// The screens' static fields that live as long as the process.
struct ScreensStatics {
  int pauseMissionIndex = -1;                 // PauseMenuState.pauseMissionIndex
  bool isShowApp42LeaderboardCalled = false;  // DeathMenuState.isShowApp42LeaderboardCalled
  bool checkForMapUpdate = false;             // InAppPurchase.checkForMapUpdate
  // The exit press (or the quit) added this session's play time to
  // "SessionDurationForFlurry"; the quit path adds it only once.
  bool sessionDurationAdded = false;
  // The player was told that progress cannot be saved (SaveProblemNotice).
  bool saveProblemTold = false;
};

struct ScreenContext {
  engine::Engine& engine;
  Global& global;
  const BalanceTables& tables;
  AIHandlerStatics& aiHandler;
  Analytics& analytics;
  platform::Logger& log;
  platform::Reachability& reachability;
  platform::Trace& trace;
  platform::WallClock& wallClock;
  LaterParts& later;
  ScreensStatics& statics;
  // TVCheck.IsTv: focus moves only on a TV device.
  bool isTV = false;
  // BuildInfo.ClientVersion, shown in the settings popup.
  std::string clientVersion;
  // The ad framework; null: none serves (ScreenRoot::ads() then answers as
  // AbsentAdManager does).
  IAdManager* ads = nullptr;
  // The purchase service; null: none serves (AbsentInAppPurchase answers).
  IInAppPurchase* purchases = nullptr;
  // The energy system; null: none serves (AbsentEnergyScreens answers).
  IEnergyScreens* energy = nullptr;
};

// The scene's screen references, one object per scene. The builder sets the
// pointers; the first of each kind wins, as the design's "instance" fields.
class ScreenRoot : public engine::Behaviour {
public:
  explicit ScreenRoot(ScreenContext context) : ctx(std::move(context)) {}

  ScreenContext ctx;
  BattleLink* battle = nullptr;
  MenuSystem* menuSystem = nullptr;
  CanvasGroupManager* canvasGroupManager = nullptr;
  Toast* toast = nullptr;
  MainMenuState* mainMenu = nullptr;
  LevelSelection* levelSelection = nullptr;
  InGameState* inGame = nullptr;
  PauseMenuState* pauseMenu = nullptr;
  DeathMenuState* deathMenu = nullptr;
  WatchVideoState* watchVideo = nullptr;

  // The ad framework the screens ask for ads.
  IAdManager& ads() { return ctx.ads ? *ctx.ads : absentAds_; }
  // The purchase service the screens buy through.
  IInAppPurchase& purchases() { return ctx.purchases ? *ctx.purchases : absentPurchases_; }
  // The energy system the screens charge runs and show energy through.
  IEnergyScreens& energy() { return ctx.energy ? *ctx.energy : absentEnergy_; }

private:
  AbsentAdManager absentAds_{ctx.trace};
  AbsentInAppPurchase absentPurchases_{ctx.trace};
  AbsentEnergyScreens absentEnergy_{ctx.trace, ctx.engine.sceneManager()};
};

}  // namespace ir::game
