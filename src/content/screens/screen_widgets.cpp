/*
 * Builds the objects that the screens are made of: labels, pictures, buttons, focusable panels and
 * modal popups. Ui makes the positioned object underneath, and the other builders add their
 * components and children to it. Panel registers its object with the focus manager and makes it
 * coverable; Popup is a Panel with a dimming image and a board on top. Children are created from
 * back to front, and parts that should start hidden are switched off after they are set up.
 */
#include "content/screens/screen_widgets.h"

#include "content/ambient/ambient_motion.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/text.h"
#include "game/screens/canvas_group_manager.h"
#include "game/screens/focus_frame.h"
#include "game/screens/modal_popup.h"

namespace ir::content::screens {

using namespace palette;

// pos is relative to the parent and measured from its centre, which is why MenuButton subtracts
// half the width to reach the left side.
GameObject& Ui(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
  GameObject& o = s.CreateGameObject(name, parent);
  o.transform().SetLocalPosition(pos);
  o.AddComponent<engine::RectTransform>(size);
  return o;
}

engine::Text& Label(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                    const std::string& text, float fontSize, Color color, Color outline, float outlineWidth) {
  auto& t = Ui(s, name, parent, pos, size).AddComponent<engine::Text>(text);
  t.fontSize = fontSize;
  t.color = color;
  t.fontStyle = engine::FontStyle::Bold;
  t.outlineColor = outline;
  t.outlineWidth = outlineWidth;
  return t;
}

// Leaves the outline settings untouched, unlike Label, which sets them.
engine::Text& BoardText(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                        const std::string& text, float fontSize) {
  auto& t = Ui(s, name, parent, pos, size).AddComponent<engine::Text>(text);
  t.fontSize = fontSize;
  t.color = Color::RGBA8(64, 40, 22);
  t.fontStyle = engine::FontStyle::Bold;
  return t;
}

// raycastTarget is off unless asked for, so glyphs and focus frames do not take clicks from the
// plate beneath. Button plates and popup boards pass true.
engine::Image& Picture(GameObject& object, ArtPtr art, bool raycastTarget) {
  auto& image = object.AddComponent<engine::Image>();
  image.art = std::move(art);
  image.raycastTarget = raycastTarget;
  return image;
}

engine::Image& Picture(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                       ArtPtr art) {
  return Picture(Ui(s, name, parent, pos, size), std::move(art));
}

engine::Button& MenuButton(engine::Scene& s, GameObject* parent, const ButtonSpec& wanted) {
  GameObject& o = Ui(s, wanted.name, parent, wanted.pos, wanted.size);
  // These are the Secondary colours, which is why that case below only breaks.
  Color top = kBlueTop, bottom = kBlueBottom;
  switch (wanted.look) {
    case ButtonLook::Primary: top = kOrangeTop, bottom = kOrangeBottom; break;
    case ButtonLook::Positive: top = kGreenTop, bottom = kGreenBottom; break;
    case ButtonLook::Quiet: top = kGreyTop, bottom = kGreyBottom; break;
    case ButtonLook::Secondary: break;
  }
  auto& plate = Picture(o, ButtonPlate(top, bottom), true);
  auto& b = o.AddComponent<engine::Button>();
  b.targetGraphic = &plate;
  // A little darker at rest, so hover and focus brighten the plate.
  b.colors.normalColor = Color::RGBA8(222, 222, 222);
  b.colors.highlightedColor = Color::white();
  b.colors.selectedColor = Color::white();
  b.colors.pressedColor = Color::RGBA8(180, 180, 180);
  // With an empty handler name the button is still built, but nothing is added to onClick.
  if (!wanted.handler.empty()) b.onClick.AddNamed(wanted.handler);
  // The frame first, under the glyph and label.
  GameObject& frame = Ui(s, "Focus", &o, {0, 0}, wanted.size);
  PulseWhileShown(frame, Picture(frame, FocusFrame()));
  // Hidden until the focus component below, which is given the button and this frame, has reason
  // to show it.
  frame.SetActive(false);
  auto& focus = o.AddComponent<game::FocusFrame>();
  focus.button = &b;
  focus.frame = &frame;
  const bool both = wanted.glyph && !wanted.label.empty();
  // 80% of the height, but no wider than the button, so a narrow button still holds its glyph.
  const float iconSide = std::min(wanted.size.y * 0.8f, wanted.size.x);
  if (wanted.glyph) {
    // With a label the glyph moves to the left end; alone it stays centred. On a 240 x 80 button
    // the side is 64 and x is about -80.
    const float x = both ? -wanted.size.x * 0.5f + iconSide * 0.62f : 0.0f;
    Picture(s, "Glyph", &o, {x, 0}, {iconSide, iconSide}, wanted.glyph);
  }
  if (!wanted.label.empty()) {
    const float shift = both ? iconSide * 0.45f : 0.0f;
    // Moving the label right by shift and narrowing it by twice that keeps its right edge 5 inside
    // the plate. At 240 x 80 with a glyph, shift is 28.8 and the width 172.4.
    Label(s, "Label", &o, {shift, 0}, {wanted.size.x - shift * 2 - 10, wanted.size.y}, wanted.label, wanted.fontSize,
          Color::white(), kInk, 3);
  }
  return b;
}

void PulseWhileShown(GameObject& frame, engine::Image& image) {
  auto& motion = frame.AddComponent<AmbientMotion>();
  motion.unscaledTime = true;  // the pause screen's buttons pulse with the clock stopped
  motion.Pulse(image, 0.5f, 1.1f);
}

GameObject& Panel(engine::Scene& s, game::CanvasGroupManager& manager, const std::string& name, GameObject* parent,
                  Vector2 pos, Vector2 size) {
  GameObject& o = Ui(s, name, parent, pos, size);
  o.AddComponent<engine::CanvasGroup>();
  // The manager keeps a plain pointer to the controller, so the panel must not be destroyed while
  // that list is in use.
  manager._canvasControllers.push_back(&o.AddComponent<game::CanvasGroupController>(manager));
  o.AddComponent<game::ModalCover>();
  return o;
}

// Meant for objects made by Panel or Popup, since Panel is what adds the ModalCover.
game::ModalCover* CoverOf(GameObject& panel) { return panel.GetComponent<game::ModalCover>(); }

// The holder is itself a Panel, so another popup can list it in covers. Null entries in covers are
// skipped, and board may be null if the caller does not need the plate.
GameObject& Popup(engine::Scene& s, game::CanvasGroupManager& manager, const std::string& name, GameObject* parent,
                  Vector2 size, const std::vector<GameObject*>& covers, GameObject** board, bool dark) {
  GameObject& holder = Panel(s, manager, name, parent, {0, 0}, {engine::Canvas::kWidth, engine::Canvas::kHeight});
  holder.AddComponent<engine::Image>(kDim);  // swallows clicks meant for what lies below
  auto& modal = holder.AddComponent<game::ModalPopup>();
  for (GameObject* c : covers)
    if (c) modal.covers.push_back(CoverOf(*c));
  GameObject& plate = Ui(s, name + "Board", &holder, {0, 0}, size);
  // The board is drawn for this exact size, so its frame is not stretched. It takes clicks itself,
  // so they do not fall through to the holder.
  Picture(plate, dark ? DarkBoard(size.x, size.y) : Board(size.x, size.y), true);
  if (board) *board = &plate;
  holder.SetActive(false);
  return holder;
}

SoundPair SoundButtons(engine::Scene& s, GameObject* parent, const std::string& prefix, Vector2 pos, Vector2 size,
                       const std::string& handler) {
  SoundPair pair;
  // Both buttons share one place, size and handler, so only one should be active at a time;
  // swapping them is a matter of SetActive.
  pair.on = &MenuButton(s, parent, {prefix + "SoundOn", pos, size, "", IconSoundOn(), handler}).gameObject();
  pair.off = &MenuButton(s, parent, {prefix + "SoundOff", pos, size, "", IconSoundOff(), handler, ButtonLook::Quiet})
                  .gameObject();
  pair.off->SetActive(false);  // the screen's entry shows the one that matches the sound
  return pair;
}

}  // namespace ir::content::screens
