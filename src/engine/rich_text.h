#pragma once
// Rich-text markup of texts: <color=#RRGGBBAA>...</color>, <color=#RRGGBB>,
// <color=name> (red, green, blue, white, black, yellow, cyan, magenta, grey,
// orange), <b>...</b>, <i>...</i>, <size=N>...</size>. Tags nest. A tag
// that is not recognised or not well formed (bad colour, a closing tag that
// matches nothing) stays in the text as written, and an unclosed tag runs to
// the end, as players of the design's engine would see it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace ir::engine {

struct TextRun {
  std::string text;
  std::optional<Color> color;  // nullopt = the Text's own colour
  bool bold = false;
  bool italic = false;
  float size = 0;  // 0 = the Text's font size
  bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs of equal style; adjacent runs differ.
std::vector<TextRun> ParseRichText(std::string_view markup);
// The visible characters only.
std::string StripRichText(std::string_view markup);

}  // namespace ir::engine
