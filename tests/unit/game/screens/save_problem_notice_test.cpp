// The player hears once that progress cannot be saved, not per failed write.
#include "game/screens/save_problem_notice.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/screens/screen_context.h"
#include "game/screens/toast.h"
#include "platform/log.h"
#include "platform/random_source.h"
#include "platform/trace.h"

namespace ir::game {
namespace {

// A store whose writes fail while the test says so, as on a full disk.
class FullDiskStore : public platform::MemoryPreferenceStore {
public:
  bool full = false;
  bool WritesFailing() const override { return full; }
};

struct ToastTrace : platform::Trace {
  std::vector<std::string> toasts;
  void Event(std::string_view type, const nlohmann::json& fields) override {
    if (type == "toast") toasts.push_back(fields.value("text", ""));
  }
  bool Enabled() const override { return true; }
};

TEST(SaveProblemNotice, ToldOnceWhenWritesFail) {
  platform::Logger log;
  platform::RandomSource random{1};
  engine::Engine engine{log, random};
  FullDiskStore prefs;
  ScreensStatics statics;
  ToastTrace trace;
  platform::Toasts toasts{trace};
  engine.sceneManager().Register("S", [&](engine::Scene& s) {
    auto& object = s.CreateGameObject("Toast");
    auto& toast = object.AddComponent<Toast>(toasts);
    auto& panel = s.CreateGameObject("ToastPanel", &object);
    toast.panel = &panel;
    toast.label = &panel.AddComponent<engine::Text>();
    panel.SetActive(false);
    object.AddComponent<SaveProblemNotice>(prefs, statics, toasts);
  });
  engine.sceneManager().LoadSceneNow("S");
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_TRUE(trace.toasts.empty());

  prefs.full = true;
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_EQ(trace.toasts, std::vector<std::string>{"Progress cannot be saved"});
  // Recovered, full again, a new scene: still only the one toast.
  prefs.full = false;
  engine.Frame();
  prefs.full = true;
  engine.sceneManager().LoadSceneNow("S");
  for (int i = 0; i < 5; ++i) engine.Frame();
  EXPECT_EQ(trace.toasts.size(), 1u);
}

}  // namespace
}  // namespace ir::game
