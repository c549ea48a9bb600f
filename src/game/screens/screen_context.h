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
#include "game/progression/i_missions.h"
#include "game/purchases/i_in_app_purchase.h"
#include "game/rating/i_rating_and_sharing.h"
#include "game/screens/battle_link.h"
#include "game/social/i_cloud_leaderboard.h"
#include "game/social/i_play_services.h"
#include "game/social/i_social_login.h"
#include "game/state/ai_handler_statics.h"
#include "game/state/balance_tables.h"
#include "game/state/global.h"
#include "platform/log.h"
#include "platform/reachability.h"
#include "platform/toasts.h"
#include "platform/trace.h"
#include "platform/wall_clock.h"

namespace ir::game {

class AchievementManager;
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
  // The missions; null: none serves (AbsentMissions answers).
  IMissions* missions = nullptr;
  // The play services; null: none serve (AbsentPlayServices answers).
  IPlayServices* playServices = nullptr;
  // The achievements the screens check; null: the check is only traced.
  AchievementManager* achievements = nullptr;
  // The rating prompt and sharing; null: none serves (AbsentRatingAndSharing answers).
  IRatingAndSharing* rating = nullptr;
  // The game's toast service; null: the screen root keeps one of its own.
  platform::Toasts* toasts = nullptr;
  // The social login and the cloud leaderboard; null: none serves.
  ISocialLogin* social = nullptr;
  ICloudLeaderboard* cloud = nullptr;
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
  // The mission screen's popups and the mission handler's run records.
  IMissions& missions() { return ctx.missions ? *ctx.missions : absentMissions_; }
  // The play services the screens sign in and show leaderboards through.
  IPlayServices& playServices() { return ctx.playServices ? *ctx.playServices : absentPlayServices_; }
  // The rating prompt and the share service.
  IRatingAndSharing& rating() { return ctx.rating ? *ctx.rating : absentRating_; }
  // Every toast of the screens goes through this.
  platform::Toasts& toasts() { return ctx.toasts ? *ctx.toasts : ownToasts_; }
  // The social login and the cloud leaderboard (AbsentSocialLogin /
  // AbsentCloudLeaderboard answer while none serves).
  ISocialLogin& social() { return ctx.social ? *ctx.social : absentSocial_; }
  ICloudLeaderboard& cloud() { return ctx.cloud ? *ctx.cloud : absentCloud_; }
  // The energy system the screens charge runs and show energy through.
  IEnergyScreens& energy() { return ctx.energy ? *ctx.energy : absentEnergy_; }

private:
  AbsentAdManager absentAds_{ctx.trace};
  AbsentInAppPurchase absentPurchases_{ctx.trace};
  AbsentMissions absentMissions_{ctx.trace};
  AbsentPlayServices absentPlayServices_{ctx.trace};
  AbsentRatingAndSharing absentRating_{ctx.trace};
  platform::Toasts ownToasts_{ctx.trace};
  AbsentSocialLogin absentSocial_{ctx.trace};
  AbsentCloudLeaderboard absentCloud_{ctx.trace};
  AbsentEnergyScreens absentEnergy_{ctx.trace, ctx.engine.sceneManager()};
};

}  // namespace ir::game
