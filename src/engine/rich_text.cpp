/*
 * Turns marked-up text into runs of equal style in one left-to-right scan. Each accepted opening
 * tag pushes a full copy of the current style with one change, so the top of the stack is the
 * style of the next character and closing a tag only cuts the stack. Text rejected as a tag goes
 * through the same path as plain characters. Stripping runs the same parse and joins the runs'
 * text, so both agree on what a tag is.
 */
#include "engine/rich_text.h"

#include <cstdlib>

namespace ir::engine {

namespace {

struct Style {
  std::optional<Color> color;
  bool bold = false, italic = false;
  float size = 0;
};

enum class TagKind { Color, Bold, Italic, Size };

std::optional<Color> NamedColor(std::string_view n) {
  struct Named {
    std::string_view name;
    Color color;
  };
  constexpr Named kNames[] = {{"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
                              {"blue", {0, 0, 1, 1}},          {"white", {1, 1, 1, 1}},
                              {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
                              {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
                              {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}}};
  for (const auto& c : kNames)
    if (c.name == n) return c.color;
  return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
  // The length check keeps a lone quote from counting as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

class Parser {
public:
  std::vector<TextRun> runs;

  void Parse(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == '<') {
        size_t close = s.find('>', i + 1);
        // On rejection only the '<' is appended and the scan resumes right after it: in "a<<b>c"
        // the first '<' stays as text and <b> still opens.
        if (close != std::string_view::npos && Tag(s.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
      }
      Append(s[i]);
      ++i;
    }
  }

private:
  struct Open {
    TagKind kind;
    Style style;
  };
  std::vector<Open> stack_;

  Style Current() const { return stack_.empty() ? Style{} : stack_.back().style; }

  void Append(char c) {
    Style st = Current();
    if (!runs.empty()) {
      TextRun& last = runs.back();
      // Comparing styles rather than tags keeps adjacent runs different: "a<b></b>c" gives the
      // single run "ac".
      if (last.color == st.color && last.bold == st.bold && last.italic == st.italic && last.size == st.size) {
        last.text.push_back(c);
        return;
      }
    }
    runs.push_back(TextRun{std::string(1, c), st.color, st.bold, st.italic, st.size});
  }

  // Searches from the innermost tag outwards. In "<b><i>x</b>y" the cut at <b> takes <i> along, so
  // y is plain and a later </i> matches nothing and stays as text.
  bool Close(TagKind kind) {
    for (size_t k = stack_.size(); k-- > 0;) {
      if (stack_[k].kind == kind) {
        stack_.erase(stack_.begin() + static_cast<long>(k), stack_.end());
        // Tags opened inside the closed one and not closed yet are dropped,
        // as the model engine does.
        return true;
      }
    }
    return false;
  }

  bool Tag(std::string_view t) {
    if (t == "/color") return Close(TagKind::Color);
    if (t == "/b") return Close(TagKind::Bold);
    if (t == "/i") return Close(TagKind::Italic);
    if (t == "/size") return Close(TagKind::Size);
    Style st = Current();
    if (t == "b") {
      st.bold = true;
      stack_.push_back({TagKind::Bold, st});
      return true;
    }
    if (t == "i") {
      st.italic = true;
      stack_.push_back({TagKind::Italic, st});
      return true;
    }
    if (t.substr(0, 6) == "color=") {
      std::string_view v = Unquote(t.substr(6));
      std::optional<Color> c = (!v.empty() && v.front() == '#') ? Color::FromHex(v) : NamedColor(v);
      if (!c) return false;
      st.color = c;
      stack_.push_back({TagKind::Color, st});
      return true;
    }
    if (t.substr(0, 5) == "size=") {
      std::string v(Unquote(t.substr(5)));
      char* end = nullptr;
      float n = std::strtof(v.c_str(), &end);
      // The number must use up the whole value, so "12px" is refused. Writing !(n > 0) also
      // refuses NaN, and zero stays free to mean the default size.
      if (v.empty() || end != v.c_str() + v.size() || !(n > 0)) return false;
      st.size = n;
      stack_.push_back({TagKind::Size, st});
      return true;
    }
    return false;
  }
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view markup) {
  Parser p;
  p.Parse(markup);
  return std::move(p.runs);
}

std::string StripRichText(std::string_view markup) {
  std::string out;
  for (const auto& r : ParseRichText(markup)) out += r.text;
  return out;
}

}  // namespace ir::engine
