#pragma once
// A short message drawn over everything in the window, the desktop form of
// the platform toast (AndroidNative.ShowToast / CancelToast): shown for
// kShortSeconds of real time, so it also fades out while the game clock is
// stopped. Each shown toast is reported as a "toast" trace event.
#include <string>

#include "engine/behaviour.h"

namespace ir::platform {
class Trace;
}
namespace ir::engine {
class GameObject;
class Text;
}  // namespace ir::engine

namespace ir::game {

class Toast : public engine::Behaviour {
public:
  static constexpr double kShortSeconds = 2.0;
  explicit Toast(platform::Trace& trace) : trace_(&trace) {}

  engine::GameObject* panel = nullptr;  // hidden while no toast shows
  engine::Text* label = nullptr;

  void ShowToast(const std::string& msg);
  void CancelToast();
  bool showing() const;
  const std::string& text() const { return text_; }

protected:
  void Update() override;

private:
  platform::Trace* trace_;
  std::string text_;
  double hideAt_ = 0;
};

}  // namespace ir::game
