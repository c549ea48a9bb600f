#pragma once
// The one place every toast of the game goes through (the desktop side of
// the platform toast, AndroidNative.ShowToast / CancelToast): the screens'
// notices, the saved-progress problem, the crash notice of an earlier run,
// sharing and the saved pictures. One toast shows at a time; a new one
// replaces it. It lives as long as the process, so a toast asked for while no
// scene can draw it (the loading scene has no toast layer) waits for the
// first view, and a toast shown just before a scene reload goes on in the
// next scene for the time it has left. Its clock starts when a view first
// draws it, on real time, so it also runs out while the game clock stands.
// Each toast is reported as a "toast" trace event when a view first draws
// it. Main thread only.
#include <optional>
#include <string>

namespace ir::platform {

class Trace;

// What draws the toasts (the toast layer of the main scene).
class ToastView {
public:
  virtual ~ToastView() = default;
  // The toast changed (shown, replaced, cancelled): draw Toasts::current().
  virtual void ToastChanged() = 0;
};

class Toasts {
public:
  static constexpr double kShortSeconds = 2.0;  // LENGTH_SHORT
  static constexpr double kLongSeconds = 3.5;   // LENGTH_LONG

  explicit Toasts(Trace& trace) : trace_(trace) {}
  Toasts(const Toasts&) = delete;
  Toasts& operator=(const Toasts&) = delete;

  struct Toast {
    std::string text;
    double seconds = kShortSeconds;
    std::optional<double> hideAt;  // real time; set when a view first draws it
  };

  void Show(const std::string& text, bool isShortDuration = true);
  void Cancel();
  // The toast to draw, or null.
  const Toast* current() const { return current_ ? &*current_ : nullptr; }

  // For the view, once a frame and when told of a change: starts the clock
  // of a toast not drawn yet and ends one whose time is up. Returns the
  // toast to draw now, or null.
  const Toast* Advance(double realtime);

  // At most one view at a time: the newest scene's toast layer.
  void SetView(ToastView* view) { view_ = view; }
  void RemoveView(const ToastView* view) {
    if (view_ == view) view_ = nullptr;
  }

private:
  void Changed() {
    if (view_) view_->ToastChanged();
  }

  Trace& trace_;
  std::optional<Toast> current_;
  ToastView* view_ = nullptr;
};

}  // namespace ir::platform
