#pragma once
// A UI text label inside its RectTransform's rect. The text may carry rich-
// text colour tags (rich_text.h); runs() gives the parsed runs for drawing.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/rich_text.h"

namespace ir::engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Behaviour {
public:
  Text() : Behaviour(ComponentKind::Text) {}
  explicit Text(std::string text) : Behaviour(ComponentKind::Text), text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  void SetText(std::string text);

  // Parsed runs of the current text (a single plain run when richText is off).
  const std::vector<TextRun>& runs() const;
  std::string plainText() const;

  Color color = Color::white();
  float fontSize = 32;  // canvas units (line height)
  TextAnchor alignment = TextAnchor::MiddleCenter;
  FontStyle fontStyle = FontStyle::Normal;
  bool richText = true;
  Color outlineColor = Color::clear();  // an outline is drawn when alpha > 0
  float outlineWidth = 0;
  bool raycastTarget = false;

private:
  std::string text_;
  mutable std::vector<TextRun> runs_;
  mutable bool dirty_ = true;
  mutable bool parsedRich_ = true;
};

}  // namespace ir::engine
