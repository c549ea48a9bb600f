#pragma once
// The local ad network's ads drawn inside the game window, above everything
// (a canvas of its own, sorting order 200), rebuilt with every main scene
// and following the network's presentation each frame:
// - an interstitial: a full-screen house ad for one of the game's castles,
//   whose close button (AdCloseButton) appears after a short delay; it also
//   ends by itself;
// - a rewarded video: the same card with a countdown; it pays only when the
//   countdown ends, and closing it earlier gives nothing;
// - the banner: a strip at the bottom (or top) of the screen.
// While a full-screen ad is up it swallows the pointer, the game's own back,
// move and jump actions and the UI's navigation are off, and the focus stays
// on the ad (whatever a screen below selects is put back at the end of the
// frame): Escape, the pad's B or a remote's back close it (when it may be
// closed), Enter / A press its close button, and the mouse clicks it.
// The application's pause and resume go to the network module.
// A full-screen ad holds the game below it still (time scale 0, put back as
// it was when the ad goes), as a phone's ad holds the app behind it: a run
// that starts under an ad waits for it instead of playing unseen.
#include <array>
#include <memory>
#include <optional>

#include "engine/behaviour.h"
#include "platform/services/ad_network.h"

namespace ir::engine {
class GameObject;
class InputAction;
class InputActionMap;
class Text;
}  // namespace ir::engine
namespace ir::game {
class AdSystem;
}

namespace ir::content {

class AdOverlay : public engine::Behaviour {
public:
  AdOverlay(platform::LocalAdNetwork& network, game::AdSystem* module, engine::InputActionMap* gameActions,
            engine::InputAction* navigate)
      : network_(network), module_(module), gameActions_(gameActions), navigate_(navigate) {}

  engine::GameObject* fullScreen = nullptr;
  engine::GameObject* closeButton = nullptr;
  engine::Text* title = nullptr;
  engine::Text* tagline = nullptr;
  engine::Text* countdown = nullptr;
  engine::Text* hint = nullptr;
  engine::Text* tag = nullptr;
  std::array<engine::GameObject*, 3> castles{};
  engine::GameObject* banner = nullptr;
  engine::Text* bannerText = nullptr;
  std::array<engine::GameObject*, 3> bannerCastles{};

  // The close button's handler ("AdOverlay.Close") and the back press.
  void Close();
  bool covering() const { return covering_; }

protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

private:
  void Refresh();
  void Cover(bool cover);
  void HoldGameTime();
  engine::Coroutine KeepFocus();

  platform::LocalAdNetwork& network_;
  game::AdSystem* module_;
  engine::InputActionMap* gameActions_;
  engine::InputAction* navigate_;
  bool covering_ = false;
  bool actionsWereOn_ = false;
  bool navigateWasOn_ = false;
  float heldTimeScale_ = 1;
  // The network's presentation revision last shown; with no full-screen ad
  // up an unchanged presentation leaves the overlay as it is.
  std::optional<uint64_t> shownRevision_;
  engine::GameObject* selectedBefore_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Builds the overlay on the active main scene.
AdOverlay& BuildAdOverlay(engine::Scene& scene, platform::LocalAdNetwork& network, game::AdSystem* module,
                          engine::InputActionMap* gameActions, engine::InputAction* navigate);

}  // namespace ir::content
