#pragma once
// Building blocks of the screens' panels on the 1280 x 720 canvas: UI
// objects, labels in the battle's bold outlined type, pictures, buttons with
// a focus frame and a label or glyph, focusable panels (a CanvasGroup with a
// CanvasGroupController known to the focus manager) and modal popups (a
// dimmed full-screen holder over the panels they cover).
#include <string>
#include <vector>

#include "content/screens/screen_art.h"
#include "engine/scene.h"

namespace ir::engine {
class Button;
class Image;
class Text;
}  // namespace ir::engine

namespace ir::game {
class CanvasGroupManager;
class ModalCover;
}  // namespace ir::game

namespace ir::content::screens {

using engine::GameObject;
using engine::Vector2;

GameObject& Ui(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size);

// A bold label with a dark outline (readable over any background).
engine::Text& Label(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                    const std::string& text, float fontSize, Color color = Color::white(),
                    Color outline = palette::kTeal, float outlineWidth = 3);
// Plain dark text for parchment boards.
engine::Text& BoardText(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                        const std::string& text, float fontSize);

engine::Image& Picture(GameObject& object, ArtPtr art, bool raycastTarget = false);
engine::Image& Picture(engine::Scene& s, const std::string& name, GameObject* parent, Vector2 pos, Vector2 size,
                       ArtPtr art);

enum class ButtonLook { Primary, Secondary, Positive, Quiet };

struct ButtonSpec {
  std::string name;
  Vector2 pos;
  Vector2 size;
  std::string label;    // may be empty (glyph only)
  ArtPtr glyph;         // may be null (label only)
  std::string handler;  // the scene handler it calls
  ButtonLook look = ButtonLook::Secondary;
  float fontSize = 34;
};

// The focus frame's pulse: its alpha swings from full to half and back,
// starting full each time the frame shows (AmbientMotion; still with
// reduced motion).
void PulseWhileShown(GameObject& frame, engine::Image& image);

// A plate button with the focus frame, its label and glyph.
engine::Button& MenuButton(engine::Scene& s, GameObject* parent, const ButtonSpec& wanted);

// A focusable panel: CanvasGroup, CanvasGroupController (listed in the
// manager) and a ModalCover, so popups can cover it.
GameObject& Panel(engine::Scene& s, game::CanvasGroupManager& manager, const std::string& name, GameObject* parent,
                  Vector2 pos, Vector2 size);
game::ModalCover* CoverOf(GameObject& panel);

// A modal popup: a dimmed full-canvas holder (the object to show and hide),
// focusable, with a board of `size` as its child, returned through `board`.
GameObject& Popup(engine::Scene& s, game::CanvasGroupManager& manager, const std::string& name, GameObject* parent,
                  Vector2 size, const std::vector<GameObject*>& covers, GameObject** board, bool dark = false);

// The three pairs of sound-button objects from one on/off pair.
struct SoundPair {
  GameObject* on = nullptr;
  GameObject* off = nullptr;
};
SoundPair SoundButtons(engine::Scene& s, GameObject* parent, const std::string& prefix, Vector2 pos, Vector2 size,
                       const std::string& handler);

}  // namespace ir::content::screens
