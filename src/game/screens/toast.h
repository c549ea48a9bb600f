#pragma once
// The toast layer of the main scene: draws the game's one toast service
// (platform::Toasts) in the window, a short message over everything, and
// hides it when its time is up. ShowToast / CancelToast are the screens'
// way to the service (AndroidNative.ShowToast / CancelToast).
#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "platform/toasts.h"

namespace ir::engine {
class GameObject;
class Text;
}  // namespace ir::engine

namespace ir::game {

class Toast : public engine::Behaviour, public platform::ToastView {
public:
  explicit Toast(platform::Toasts& toasts) : toasts_(&toasts) {}

  engine::GameObject* panel = nullptr;  // hidden while no toast shows
  engine::Text* label = nullptr;
  // Fits the plate to a new text (the look's own rule); may be empty.
  std::function<void(const std::string&)> layout;

  void ShowToast(const std::string& msg) { toasts_->Show(msg); }
  void CancelToast() { toasts_->Cancel(); }
  bool showing() const;
  // The text drawn now (empty while none shows).
  std::string text() const;

  void ToastChanged() override { Draw(); }

protected:
  void Awake() override;
  void Update() override { Draw(); }
  void OnDestroy() override { toasts_->RemoveView(this); }

private:
  void Draw();

  platform::Toasts* toasts_;
};

}  // namespace ir::game
