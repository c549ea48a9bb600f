#pragma once
// JSON helpers shared by every layer: the compact form used in log lines,
// and the one reader of JSON text that comes from outside the game (data
// files, the command line's files, remote values, stored documents).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ir::platform {

// One line, no indentation, members in the value's own order. Text that is
// not valid UTF-8 is written with replacement characters instead of throwing,
// so a log line can never fail.
std::string CompactJson(const nlohmann::json& value);
std::string CompactJson(const nlohmann::ordered_json& value);

// Deepest nesting of arrays and objects a document may have. The game's own
// documents need four levels; the bound keeps the library's recursive
// operations (writing, copying, comparing) far from the end of the stack.
inline constexpr int kMaxJsonDepth = 64;

// Why a text was not read. `what` never quotes the text (a document may
// hold secrets, or megabytes on one line).
struct JsonError {
  std::string what;        // "syntax error while parsing value - invalid literal", ...
  std::size_t byte = 0;    // where the reader stopped (0 when unknown)
  std::size_t line = 0;    // 1-based; 0 when unknown
  std::size_t column = 0;  // 1-based
  // "line 3, column 7: <what>", or only `what` when the place is unknown.
  std::string Text() const;
};

// Reads a whole JSON document. A document nested deeper than kMaxJsonDepth
// is refused where the reading reaches that depth (nothing deeper is built); every failure of the library (bad
// syntax, a number out of range, invalid UTF-8, memory) becomes `error`.
// Nothing throws.
std::optional<nlohmann::json> ReadJson(std::string_view text, JsonError& error);
std::optional<nlohmann::ordered_json> ReadOrderedJson(std::string_view text, JsonError& error);

// As ReadJson; `error` is one line starting with `where` (the file's name
// or the value's key): "<where>: not valid JSON: line 1, column 5: ...".
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view where, std::string& error);

// A text from a document as a message quotes it: a JSON string in ASCII
// (control and non-ASCII characters escaped), cut after `limit` bytes with
// the full length noted.
std::string QuotedForMessage(std::string_view text, std::size_t limit = 80);

// The object `text` holds; otherwise nothing, and `error` says what is wrong,
// starting with `where` (the file's name).
std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string_view where, std::string& error);

}  // namespace ir::platform
