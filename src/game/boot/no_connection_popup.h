#pragma once
// The loading scene's no-connection notice. Nothing in the boot shows it; its
// retry button reloads the loading scene half a second after the press.
#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/scene.h"

namespace ir::game {

class NoConnectionPopup : public engine::Behaviour {
public:
  static constexpr const char* kRetryHandler = "NoConnectionPopup.OnClickRetry";
  static constexpr float kReloadDelaySeconds = 0.5f;

  // `loadScene` starts loading the named scene.
  explicit NoConnectionPopup(std::function<void(const std::string&)> loadScene) : loadScene_(std::move(loadScene)) {}

  std::string reloadScene = "ParserScene";

  void OnClickRetry() { Invoke("ReloadScene", kReloadDelaySeconds); }

protected:
  void Awake() override {
    RegisterMethod("ReloadScene", [this] {
      if (loadScene_) loadScene_(reloadScene);
    });
    scene().handlers().Register(kRetryHandler, [this] { OnClickRetry(); });
  }

private:
  std::function<void(const std::string&)> loadScene_;
};

}  // namespace ir::game
