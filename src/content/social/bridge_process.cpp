/*
 * Makes the native bridge, the permission granter and the rating service on the first call, and
 * returns the same set on later calls. The service registry is both the store and the "already
 * made" check.
 */
#include "content/social/bridge_process.h"

#include "content/social/play_services_process.h"
#include "game/core/game.h"
#include "game/screens/rating_and_sharing.h"
#include "game/social/android_native.h"
#include "game/social/kestrel_permission_granter.h"

namespace ir::content {

BridgeProcess& EnsureBridge(game::Game& game) {
  game::DependencyResolver& resolver = game.services().resolver;
  if (auto existing = resolver.Resolve<BridgeProcess>()) return *existing;
  auto process = std::make_shared<BridgeProcess>();
  std::filesystem::path screenshots;
  if (!game.options().dataDir.empty()) screenshots = game.options().dataDir / "screenshots";
  // The clipboard and the capture function are fetched through lambdas when they are used, not
  // copied now. The lambdas hold the game by reference, so it must outlive the native bridge.
  game::AndroidNativeParts parts{game.toasts(),
                                 game.trace(),
                                 game.log(),
                                 [&game]() -> platform::Clipboard& { return game.clipboard(); },
                                 [&game] { return game.desktop().capture; },
                                 screenshots,
                                 game.buildSettings().installReferrer,
                                 &game.analytics().live};
  process->native = std::make_shared<game::AndroidNative>(std::move(parts));
  process->native->SendReferrerData();
  // The desktop's "Google account" is the local games service's player: the
  // device has one once the play services (made by the loading scene) are up.
  process->native->SetGoogleAccountCheck([&resolver] {
    // Resolved again on each check, because the play services may be registered after this bridge.
    // Until then, or while the player name is empty, the answer is no account.
    auto play = resolver.Resolve<PlayServicesProcess>();
    return play && play->service && !play->service->PlayerName().empty();
  });
  // The desktop asks nobody: every permission is granted at once.
  process->permissions = std::make_shared<game::KestrelPermissionGranter>(game.prefs(), game.log(), nullptr);
  process->permissions->initialize();
  process->rating = std::make_shared<game::RatingAndSharing>(game.trace());

  // This entry is what the check at the top finds, and the registry's ownership keeps the returned
  // reference valid after the local pointer is gone.
  resolver.Register<BridgeProcess>(process);
  resolver.Register<game::AndroidNative>(process->native);
  resolver.Register<game::KestrelPermissionGranter>(process->permissions);
  resolver.Register<game::IRatingAndSharing>(process->rating);
  return *process;
}

}  // namespace ir::content
