// The game's one toast service: a toast waits for a view, then runs for its
// time on the view's clock; a new one replaces it.
#include "platform/toasts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/trace.h"

namespace ir::platform {
namespace {

struct ToastEvents : Trace {
  std::vector<std::string> shown;
  void Event(std::string_view type, const nlohmann::json& fields) override {
    if (type == "toast") shown.push_back(fields.value("text", ""));
  }
  bool Enabled() const override { return true; }
};

struct CountingView : ToastView {
  int changes = 0;
  void ToastChanged() override { ++changes; }
};

TEST(Toasts, WaitsForAViewThenRunsForItsTime) {
  ToastEvents trace;
  Toasts toasts(trace);
  toasts.Show("The game closed unexpectedly.", false);
  EXPECT_TRUE(trace.shown.empty()) << "nothing draws it yet";
  ASSERT_NE(toasts.current(), nullptr);

  // The first view draws it at real time 100: it runs 3.5 s from there.
  ASSERT_NE(toasts.Advance(100.0), nullptr);
  EXPECT_EQ(trace.shown, std::vector<std::string>{"The game closed unexpectedly."});
  EXPECT_NE(toasts.Advance(103.4), nullptr);
  EXPECT_EQ(toasts.Advance(103.5), nullptr);
  EXPECT_EQ(toasts.current(), nullptr);
  EXPECT_EQ(trace.shown.size(), 1u);
}

TEST(Toasts, ANewToastReplacesTheOldAndTellsTheView) {
  ToastEvents trace;
  Toasts toasts(trace);
  CountingView view;
  toasts.SetView(&view);
  toasts.Show("Press Again to exit");
  toasts.Advance(10.0);
  toasts.Show("Progress cannot be saved");
  EXPECT_EQ(view.changes, 2);
  ASSERT_NE(toasts.Advance(11.5), nullptr);
  EXPECT_EQ(toasts.current()->text, "Progress cannot be saved");
  EXPECT_NE(toasts.Advance(13.4), nullptr) << "the new toast has its own full time";
  toasts.Cancel();
  EXPECT_EQ(view.changes, 3);
  EXPECT_EQ(toasts.Advance(13.5), nullptr);
  toasts.RemoveView(&view);
  toasts.Show("unseen");
  EXPECT_EQ(view.changes, 3);
  EXPECT_EQ(trace.shown, (std::vector<std::string>{"Press Again to exit", "Progress cannot be saved"}));
}

}  // namespace
}  // namespace ir::platform
