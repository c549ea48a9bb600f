#pragma once
// The ad framework of the process, made once (by the first loading or main
// scene) and kept in the game's service registry: the local ad network (the
// stand-in of the network's SDK, drawn in the window by AdOverlay), the
// IronSource and Tappx modules and the AdManager, registered as
// game::IAdManager - the one way the game reaches ads.
#include <functional>
#include <memory>

#include "game/ads/ad_manager.h"
#include "game/ads/iron_source_ad_manager.h"
#include "game/ads/tappx_ad_manager.h"
#include "platform/services/ad_network.h"

namespace ir::game {
class Game;
}

namespace ir::content {

struct AdsProcess {
  std::shared_ptr<platform::LocalAdNetwork> network;
  std::shared_ptr<game::IronSourceAdManager> ironSource;
  std::shared_ptr<game::TappxAdManager> tappx;
  std::shared_ptr<game::AdManager> manager;
  // The current main scene's in-game sound switch (SoundManager's
  // InGameSoundInterrupt); empty while no main scene is up.
  std::function<void(bool isPause)> soundInterrupt;
};

// The process's ad framework, made and started on first use. Its settings
// come from assets/ad_settings.json and, for the network stand-in, the file
// of --ad-network (checked when the game starts); a settings file that cannot
// be used is logged and the built-in values serve.
AdsProcess& EnsureAds(game::Game& game);

}  // namespace ir::content
