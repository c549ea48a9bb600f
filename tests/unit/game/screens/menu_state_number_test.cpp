/*
 * Checks that the menus' number setter leaves a label showing exactly the decimal form of a 64-bit
 * value, whatever the label showed before, and that it accepts a missing label.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "game/screens/menu_state.h"
#include "platform/log.h"
#include "platform/random_source.h"

namespace ir::game {
namespace {

// Opens the counters' setter to the test.
struct NumberSetter : MenuState {
  using MenuState::SetNumber;
};

TEST(MenuStateSetNumber, ShowsTheNumberInDecimal) {
  platform::Logger log;
  platform::RandomSource random{1};
  engine::Engine engine{log, random};
  engine::Text* label = nullptr;
  // The builder passes its label out through the captured pointer, which stays null until the
  // scene has been built. The assertion below keeps a failed load from becoming a null access.
  engine.sceneManager().Register(
      "S", [&](engine::Scene& s) { label = &s.CreateGameObject("Counter").AddComponent<engine::Text>(); });
  engine.sceneManager().LoadScene("S");
  engine.Frame();
  ASSERT_NE(label, nullptr);

  struct Case {
    std::string before;
    int64_t value;
    const char* shown;
  };
  // The lowest value has a magnitude one above the highest, so code that negated it before
  // printing would overflow.
  const Case cases[] = {
      {"", 0, "0"},
      {"0", 0, "0"},
      {"07", 7, "7"},  // a near match is still rewritten
      {"7", -7, "-7"},
      {"", std::numeric_limits<int64_t>::max(), "9223372036854775807"},
      {"", std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  for (const Case& c : cases) {
    label->SetText(c.before);
    NumberSetter::SetNumber(label, c.value);
    EXPECT_EQ(label->text(), c.shown) << c.value;
  }
  NumberSetter::SetNumber(nullptr, 3);  // no label: nothing to do
}

}  // namespace
}  // namespace ir::game
