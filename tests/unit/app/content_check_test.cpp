/*
 * Exercises the scanners that collect object and method names from scripts, a Markdown document
 * and C++ source, and the index that finds references in a loaded scene which resolve to nothing.
 * Scanner results are flattened to name@place strings, so one list compares the name and its line
 * together. The index part loads a small scene per case with at most one name misspelt, so a
 * reported problem has a single cause.
 */
#include "app/content_check.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/animator.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/log.h"
#include "platform/random_source.h"

namespace ir::app {
namespace {

std::vector<std::string> Names(const std::vector<NamedReference>& refs) {
  std::vector<std::string> out;
  for (const auto& r : refs) out.push_back(r.name + "@" + r.where);
  return out;
}

TEST(ContentCheck, ReadsTheNamesScriptsDocsAndInvokeCallsWrite) {
  EXPECT_EQ(Names(ScriptObjectNames("# click NotThis\nwait 1\nclick PlayButton\n  click  Castle0 \n", "a.script")),
            (std::vector<std::string>{"PlayButton@a.script:3", "Castle0@a.script:4"}));
  // Names count only between the "Object names" heading and the next one, and not from a table's
  // first column. Shorthand is expanded: `Help0..2` gives three names, `SoundOn/Off` gives SoundOn
  // and SoundOff.
  const std::string doc =
      "## Intro\n`NotAnObject`\n## Object names (for scripts)\n\n| Screen | Buttons |\n|---|---|\n"
      "| `FirstColumn` | `Help0..2`, `SoundOn/Off`, `SignIn` / `SignOut` |\n\nPanels: `MainMenu`.\n## Next\n`Later`\n";
  EXPECT_EQ(Names(DocObjectNames(doc, "s.md")),
            (std::vector<std::string>{"Help0@s.md:7", "Help1@s.md:7", "Help2@s.md:7", "SoundOn@s.md:7",
                                      "SoundOff@s.md:7", "SignIn@s.md:7", "SignOut@s.md:7", "MainMenu@s.md:9"}));
  // CancelInvoke contains the text Invoke( but starts nothing, so its name must not be collected.
  EXPECT_EQ(
      Names(InvokedNames("  Invoke(\"Blast\", 1.0f);\nai.Invoke( \"Freeze\", 0);\nInvokeRepeating(\"Tick\", 0, 1);\n"
                         "CancelInvoke(\"Gone\");\n",
                         "x.cpp")),
      (std::vector<std::string>{"Blast@x.cpp:1", "Freeze@x.cpp:2", "Tick@x.cpp:3"}));
}

// A behaviour that receives one animation event and registers one handler.
class EventReceiver : public engine::Behaviour {
protected:
  void Awake() override {
    RegisterMethod("Enable_Button_Flag", [] {});
    scene().handlers().Register("Receiver.OnClick", [] {});
  }
};

std::shared_ptr<const engine::AnimatorController> ClipController(const std::string& event, const std::string& path) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "clip";
  clip->events.push_back({0.5f, event});
  clip->tracks.push_back({path, engine::AnimatedProperty::PositionX, {{0, 0}}});
  auto c = std::make_shared<engine::AnimatorController>();
  c->states = {engine::State("IDLE", clip)};
  c->defaultState = "IDLE";
  return c;
}

TEST(ContentCheck, AMisspeltHandlerEventOrTrackObjectIsAProblem) {
  platform::Logger log;
  platform::RandomSource random{7};
  engine::Engine engine{log, random};
  struct Case {
    const char* handler;
    const char* event;
    const char* track;
    const char* problem;  // "" when everything resolves
  } cases[] = {
      {"Receiver.OnClick", "Enable_Button_Flag", "Rig/Arm", ""},
      {"Receiver.OnClik", "Enable_Button_Flag", "Rig/Arm", "the handler \"Receiver.OnClik\" is registered by nothing"},
      {"Receiver.OnClick", "Enable_Buton_Flag", "Rig/Arm",
       "the event \"Enable_Buton_Flag\" at 0.5 s reaches no method"},
      {"Receiver.OnClick", "Enable_Button_Flag", "Rig/Leg", "the track's object \"Rig/Leg\" does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    engine.sceneManager().Register("S", [&](engine::Scene& s) {
      engine::GameObject& hero = s.CreateGameObject("Hero");
      // The inner call runs first, giving Hero/Rig/Arm. The track path "Rig/Arm" leaves out Hero,
      // the object that carries the Animator.
      s.CreateGameObject("Arm", &s.CreateGameObject("Rig", &hero));
      hero.AddComponent<EventReceiver>();
      hero.AddComponent<engine::Animator>(ClipController(c.event, c.track));
      s.CreateGameObject("Button").AddComponent<engine::Button>().onClick.AddNamed(c.handler);
    });
    ASSERT_TRUE(engine.sceneManager().LoadSceneNow("S"));
    ContentIndex index;
    std::vector<std::string> problems;
    index.Add(*engine.activeScene(), problems);
    if (*c.problem) {
      // Has to be an ASSERT: the next line indexes the vector, which would be empty if no problem
      // was found.
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    } else {
      // The message after << is evaluated only when the check fails, so problems[0] is not read
      // from an empty vector.
      EXPECT_TRUE(problems.empty()) << problems[0];
    }
    EXPECT_TRUE(index.HasObject("Arm"));
    // Being mentioned is not enough: the last case's track names Rig/Leg, yet no such object
    // exists.
    EXPECT_FALSE(index.HasObject("Leg"));
    EXPECT_TRUE(index.HasMethod("Enable_Button_Flag"));
  }
}

}  // namespace
}  // namespace ir::app
