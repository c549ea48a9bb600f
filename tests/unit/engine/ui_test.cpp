/*
 * Tests the UI layer in two parts: turning markup into styled text runs, and driving buttons
 * through the event system with keys, a pad or a pointer. The fixture builds a canvas and an event
 * system, and its buttons append their names to one shared click list, so a test reads that list
 * to learn what was pressed. Rectangles decide both navigation and pointer hits, which makes
 * positions and sizes part of the expected results. Input sent through the feed needs a frame to
 * take effect, while direct calls such as Submit or PointerDown act at once.
 */
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/rich_text.h"
#include "engine/text.h"
#include "engine_fixture.h"

namespace ir::engine::test {
namespace {

// Builds an expected run. The defaults stand for text with no tag around it, so a case spells out
// just what its markup changes; a size of 0 means no size tag.
TextRun R(std::string text, std::optional<Color> color = std::nullopt, bool bold = false, bool italic = false,
          float size = 0) {
  return TextRun{std::move(text), color, bold, italic, size};
}

TEST(RichText, ParsesColourTagsIntoRuns) {
  const Color red = Color::RGBA8(0xE2, 0x12, 0x12, 0xFF);
  // The cases also fix the lenient rules: six hex digits mean full opacity, an unclosed tag
  // reaches to the end, and a stray closing tag or a bad colour stays in the text as written. In
  // the nested case y keeps the bold of the outer tag and adds its own colour.
  struct Case {
    std::string markup;
    std::vector<TextRun> runs;
  } cases[] = {
      {"<color=#E21212FF>SPEED UP!</color>", {R("SPEED UP!", red)}},
      {"A <color=#E21212>B</color> C", {R("A "), R("B", red), R(" C")}},
      {"<color=#00FF0080>half</color>", {R("half", Color::RGBA8(0, 255, 0, 128))}},
      {"<b>x<color=red>y</color></b>z", {R("x", std::nullopt, true), R("y", Color(1, 0, 0, 1), true), R("z")}},
      {"<color=#E21212FF>open to the end", {R("open to the end", red)}},
      {"a < b </color> <color=#GG0000>c</color>", {R("a < b </color> <color=#GG0000>c</color>")}},
      {"<size=40>big</size><i>it</i>", {R("big", std::nullopt, false, false, 40), R("it", std::nullopt, false, true)}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRichText(c.markup), c.runs) << c.markup;
  EXPECT_EQ(StripRichText("<color=#E21212FF>SPEED</color> UP"), "SPEED UP");
}

class UiTest : public EngineTest {
protected:
  EventSystem* es = nullptr;
  GameObject* canvas = nullptr;
  // Names of the clicked buttons, in the order their handlers ran.
  std::vector<std::string> clicks;

  // Makes a button centred on pos, relative to its parent or to the canvas if none is given. The
  // name ties the button to its handler, so a test should not use one twice.
  Button& MakeButton(const std::string& name, Vector2 pos, Vector2 size = {200, 90}, GameObject* parent = nullptr) {
    GameObject& o = engine.activeScene()->CreateGameObject(name, parent ? parent : canvas);
    o.transform().SetLocalPosition(pos);
    o.AddComponent<RectTransform>(size);
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    // The handler is looked up by name, and the name may be added before anything is registered
    // under it.
    b.onClick.AddNamed("Test." + name);
    engine.activeScene()->handlers().Register("Test." + name, [this, name] { clicks.push_back(name); });
    return b;
  }
  void SetUp() override {
    Scene& s = Empty();
    canvas = &s.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    es = &s.CreateGameObject("EventSystem").AddComponent<EventSystem>();
  }
};

// A results-like board: two big buttons over a row of icons, a small help
// icon on the right big button's top-right corner (its explicit Up), and
// one icon far to the right below.
TEST_F(UiTest, NavigationFollowsTheLayoutRowsAndColumnsFirst) {
  auto& retry = MakeButton("Retry", {-150, -110}, {270, 100});
  auto& home = MakeButton("Home", {150, -110}, {270, 100});
  std::vector<Button*> row;
  // The icons sit at x -300, -200, -100, 0 and 100. Retry's middle at -150 is 50 away from both
  // Icon1 and Icon2, so the Down case below also fixes that this tie goes to Icon1.
  for (int i = 0; i < 5; ++i)
    row.push_back(&MakeButton("Icon" + std::to_string(i), {-300.0f + 100.0f * static_cast<float>(i), -210}, {80, 80}));
  auto& help = MakeButton("Help", {285, -60}, {64, 64});
  auto& far = MakeButton("Far", {505, -290}, {250, 90});
  // Help gets no link back, so the move from Help down to Home has to come from the layout.
  home.selectOn[static_cast<size_t>(MoveDirection::Up)] = &help.gameObject();

  EXPECT_FALSE(es->Navigate(MoveDirection::Right));  // nothing selected, no first
  es->firstSelectedGameObject = &retry.gameObject();
  EXPECT_TRUE(es->Navigate(MoveDirection::Down));  // the first press selects the first button
  EXPECT_EQ(es->currentSelectedGameObject(), &retry.gameObject());

  // Home's right edge is at 150 + 135 = 285, which is also the middle of Help, whose left edge is
  // at 253. That overlap is why Right from Home passes over Help to Far, whose left edge is at
  // 380.
  struct Move {
    Button* from;
    MoveDirection dir;
    Button* to;  // nullptr: the selection stays
  } moves[] = {
      {&retry, MoveDirection::Right, &home},  // along the row, not down to the nearer icon
      {&home, MoveDirection::Left, &retry},
      {&retry, MoveDirection::Down, row[1]},  // the icon under it nearest its middle
      {&home, MoveDirection::Down, row[4]},
      {row[0], MoveDirection::Right, row[1]},
      {row[3], MoveDirection::Right, row[4]},
      {row[4], MoveDirection::Left, row[3]},
      {row[1], MoveDirection::Up, &retry},
      {row[4], MoveDirection::Up, &home},
      {row[4], MoveDirection::Right, &far},  // nothing in its row: the nearest beyond
      {&far, MoveDirection::Left, row[4]},
      {&home, MoveDirection::Up, &help},  // explicit
      {&help, MoveDirection::Down, &home},
      {&home, MoveDirection::Right, &far},  // the corner icon is not beyond Home's edge
      {&retry, MoveDirection::Up, nullptr},
      {row[0], MoveDirection::Left, nullptr},
  };
  for (const Move& m : moves) {
    // Selecting the start again makes the moves independent of each other and of their order.
    es->SetSelectedGameObject(&m.from->gameObject());
    const bool moved = es->Navigate(m.dir);
    GameObject* expected = m.to ? &m.to->gameObject() : &m.from->gameObject();
    EXPECT_EQ(moved, m.to != nullptr) << m.from->name() << " " << static_cast<int>(m.dir);
    EXPECT_EQ(es->currentSelectedGameObject(), expected)
        << m.from->name() << " " << static_cast<int>(m.dir) << " went to " << es->currentSelectedGameObject()->name();
  }
  // A link to a hidden or disabled button falls back to the layout.
  help.gameObject().SetActive(false);
  // With Help hidden no other button lies above Home, so the move fails.
  es->SetSelectedGameObject(&home.gameObject());
  EXPECT_FALSE(es->Navigate(MoveDirection::Up));
  // Icon1 won the tie under Retry until now; without it the equally near Icon2 is taken.
  row[1]->interactable = false;
  es->SetSelectedGameObject(&retry.gameObject());
  es->Navigate(MoveDirection::Down);
  EXPECT_EQ(es->currentSelectedGameObject(), &row[2]->gameObject()) << "skipped";
}

// The first Enter / A with nothing selected presses the first button.
TEST_F(UiTest, SubmitWithNothingSelectedPressesTheFirstButton) {
  auto& play = MakeButton("Play", {0, 0});
  EXPECT_FALSE(es->Submit());  // no first button
  es->firstSelectedGameObject = &play.gameObject();
  // One call both selects the first button and clicks it, so the user need not press twice.
  EXPECT_TRUE(es->Submit());
  EXPECT_EQ(es->currentSelectedGameObject(), &play.gameObject());
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  play.interactable = false;
  // Clearing the selection sends Submit through the first-button path again, this time with a
  // button that cannot be pressed.
  es->SetSelectedGameObject(nullptr);
  EXPECT_FALSE(es->Submit());
  EXPECT_EQ(clicks.size(), 1u);
}

// The keyboard focus shows after keys, a pad or a remote; a mouse or touch
// hides it again; a TV shows it always.
TEST_F(UiTest, TheFocusShowsAfterKeysPadOrRemoteAndNotForAPointer) {
  // Fed input reaches the event system during a frame, so this has to run between feeding and
  // checking.
  auto apply = [this] { engine.Frame(); };
  EXPECT_FALSE(es->focusVisible());  // nothing used yet
  // The steps build on each other: each starts from the focus state and mouse position the
  // previous ones left. The repeated position (10, 10) after the pad press therefore counts as no
  // movement and keeps the focus shown.
  struct Step {
    void (*feed)(InputFeed&);
    bool visible;
  } steps[] = {
      {[](InputFeed& f) { f.Press("<Keyboard>/downArrow"); }, true},
      {[](InputFeed& f) { f.Release("<Keyboard>/downArrow"); }, true},  // a release changes nothing
      {[](InputFeed& f) { f.SetAxis2D("<Mouse>/position", 10, 10); }, false},
      {[](InputFeed& f) { f.SetAxis2D("<Mouse>/position", 10, 10); }, false},
      {[](InputFeed& f) { f.Press("<Gamepad>/buttonSouth"); }, true},
      {[](InputFeed& f) { f.SetAxis2D("<Mouse>/position", 10, 10); }, true},  // did not move
      {[](InputFeed& f) { f.Press("<Touchscreen>/primaryTouch/press"); }, false},
      {[](InputFeed& f) { f.SetAxis2D("<Gamepad>/leftStick", 0.2f, 0); }, false},  // a nudge
      {[](InputFeed& f) { f.SetAxis2D("<Gamepad>/leftStick", 0, -0.9f); }, true},
      {[](InputFeed& f) { f.Press("<Mouse>/leftButton"); }, false},
      {[](InputFeed& f) { f.Press("<TVRemote>/select"); }, true},
  };
  int i = 0;
  for (const Step& st : steps) {
    st.feed(engine.inputFeed());
    apply();
    EXPECT_EQ(es->focusVisible(), st.visible) << "step " << i++;
  }
  engine.inputFeed().Press("<Mouse>/rightButton");
  apply();
  EXPECT_FALSE(es->focusVisible());
  // Overrides the hidden state left by the mouse button, without waiting for a frame.
  es->alwaysShowFocus = true;
  EXPECT_TRUE(es->focusVisible());
}

TEST_F(UiTest, PointerHitsTheTopmostTargetAndGroupsBlockInteraction) {
  auto& play = MakeButton("Play", {0, 0});
  // The button is 200 by 90 around the origin, so it reaches 100 sideways and 45 up: (90, 40) is
  // inside and (110, 0) outside.
  EXPECT_EQ(es->ButtonAt({90, 40}), &play);
  EXPECT_EQ(es->ButtonAt({110, 0}), nullptr);
  // Press and release may be at different points, as long as both are on the same button.
  es->PointerDown({10, 10});
  es->PointerUp({20, 20});
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  es->PointerDown({10, 10});
  es->PointerUp({500, 300});  // released elsewhere: no click
  EXPECT_EQ(clicks.size(), 1u);

  // A popup drawn later covers the button and swallows the press.
  auto& popup = engine.activeScene()->CreateGameObject("Popup", canvas);
  // Large enough to cover Play, and its Image makes it a target for the pointer although it has no
  // button.
  popup.AddComponent<RectTransform>(Vector2{1280, 720});
  popup.AddComponent<Image>(Color(0, 0, 0, 0.5f));
  es->PointerDown({0, 0});
  es->PointerUp({0, 0});
  EXPECT_EQ(clicks.size(), 1u);
  auto& group = popup.AddComponent<CanvasGroup>();
  // The popup is still there and drawn on top, but the pointer now passes through it to Play.
  group.blocksRaycasts = false;
  EXPECT_EQ(es->ButtonAt({0, 0}), &play);

  // A non-interactable group above the button disables it.
  auto& panel = engine.activeScene()->CreateGameObject("Panel", canvas);
  auto& g = panel.AddComponent<CanvasGroup>();
  auto& inPanel = MakeButton("InPanel", {400, 0}, {100, 100}, &panel);
  // The flag sits on the parent panel, and the button takes it into account without being changed
  // itself.
  g.interactable = false;
  EXPECT_FALSE(inPanel.IsInteractable());
  EXPECT_FALSE(inPanel.Click());
  EXPECT_EQ(inPanel.currentSelectionState(), SelectionState::Disabled);
  g.interactable = true;
  es->PointerMove({400, 0});
  EXPECT_EQ(inPanel.currentSelectionState(), SelectionState::Highlighted);
  EXPECT_TRUE(inPanel.Click());
  EXPECT_EQ(clicks.back(), "InPanel");
}

TEST_F(UiTest, MissingHandlerIsLoggedAndOthersStillRun) {
  auto& b = MakeButton("Retry", {0, 0});
  // The missing handler stands between the one from MakeButton and the direct listener, so the
  // test shows that listeners on both sides of it run.
  b.onClick.AddNamed("Nobody.OnClickRetry");
  int direct = 0;
  b.onClick.AddListener([&] { ++direct; });
  EXPECT_TRUE(b.Click());
  EXPECT_EQ(direct, 1);
  EXPECT_EQ(clicks, std::vector<std::string>{"Retry"});
  EXPECT_TRUE(capture->Contains("Nobody.OnClickRetry"));
}

TEST_F(UiTest, TextAndImageState) {
  auto& o = engine.activeScene()->CreateGameObject("Label", canvas);
  auto& t = o.AddComponent<Text>("<color=#E21212FF>SPEED UP!</color>");
  EXPECT_EQ(t.runs().size(), 1u);
  EXPECT_EQ(t.plainText(), "SPEED UP!");
  // Switching the flag is enough: the next read returns the markup as written, without setting the
  // text again.
  t.richText = false;
  EXPECT_EQ(t.plainText(), "<color=#E21212FF>SPEED UP!</color>");
  auto& img = o.AddComponent<Image>();
  // Values outside 0 to 1 are clamped to the nearer end: 1.7 becomes 1 and -1 becomes 0.
  img.SetFillAmount(1.7f);
  EXPECT_EQ(img.fillAmount(), 1.0f);
  img.SetFillAmount(-1);
  EXPECT_EQ(img.fillAmount(), 0.0f);
  // The pivot (0, 1) is the top-left corner, so the position names that corner: from (-640, 360)
  // the 200 by 100 rectangle extends right to -440 and down to 260.
  auto& rt = o.AddComponent<RectTransform>(Vector2{200, 100}, Vector2{0, 1});
  o.transform().SetLocalPosition(Vector2{-640, 360});
  Rect r = rt.WorldRect();
  EXPECT_FLOAT_EQ(r.xMin, -640);
  EXPECT_FLOAT_EQ(r.yMax, 360);
  EXPECT_FLOAT_EQ(r.xMax, -440);
  EXPECT_FLOAT_EQ(r.yMin, 260);
}

}  // namespace
}  // namespace ir::engine::test
