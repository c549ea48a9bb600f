/*
 * Stores a label's text and parses it into runs lazily, when runs() or plainText() is called.
 */
#include "engine/text.h"

namespace ir::engine {

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

// richText is a public field with no setter to set dirty_, so its last parsed value is compared
// here.
const std::vector<TextRun>& Text::runs() const {
  if (dirty_ || parsedRich_ != richText) {
    if (richText) {
      runs_ = ParseRichText(text_);
    } else {
      runs_.clear();
      if (!text_.empty()) runs_.push_back(TextRun{text_, std::nullopt, false, false, 0});
    }
    dirty_ = false;
    parsedRich_ = richText;
  }
  return runs_;
}

std::string Text::plainText() const {
  std::string out;
  for (const auto& r : runs()) out += r.text;
  return out;
}

}  // namespace ir::engine
