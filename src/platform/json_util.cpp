/*
 * Reads JSON text into nlohmann documents with a bound on nesting, and turns failures into short
 * messages with a place where one is known. ReadJson and ReadOrderedJson share Read, which passes
 * the parser's events through BoundedDocument to the library's builder. ParseJson puts the
 * caller's name for the source before the reason, and ParseJsonObject also demands an object at
 * the top. The rest writes compact JSON and quotes text for messages.
 */
#include "platform/json_util.h"

#include <exception>
#include <new>
#include <vector>

#include <fmt/format.h>

namespace ir::platform {

namespace {

// The library's own document builder (what its parse uses), with a bound on
// the nesting: it stops at the first array or object deeper than the bound,
// and at the first syntax error, keeping the library's reason and position.
// One pass over the text: the lexer, which copies every character it reads,
// is most of the cost of reading a document.
template <class BasicJson>
class BoundedDocument {
public:
  using number_integer_t = typename BasicJson::number_integer_t;
  using number_unsigned_t = typename BasicJson::number_unsigned_t;
  using number_float_t = typename BasicJson::number_float_t;
  using string_t = typename BasicJson::string_t;
  using binary_t = typename BasicJson::binary_t;

  // The false tells the builder not to throw on a parse error; parse_error below keeps the details
  // itself and does not pass them on.
  explicit BoundedDocument(BasicJson& root) : builder_(root, false) {}

  bool null() { return builder_.null(); }
  bool boolean(bool value) { return builder_.boolean(value); }
  bool number_integer(number_integer_t value) { return builder_.number_integer(value); }
  bool number_unsigned(number_unsigned_t value) { return builder_.number_unsigned(value); }
  bool number_float(number_float_t value, const string_t& text) { return builder_.number_float(value, text); }
  bool string(string_t& value) { return builder_.string(value); }
  bool binary(binary_t& value) { return builder_.binary(value); }
  bool key(string_t& value) { return builder_.key(value); }
  bool start_object(std::size_t size) { return Open() && builder_.start_object(size); }
  bool start_array(std::size_t size) { return Open() && builder_.start_array(size); }
  // Undoes the count made at the start, so depth_ is the number of containers open now and
  // siblings do not add up: [[],[]] reaches 2, not 3.
  bool end_object() {
    --depth_;
    return builder_.end_object();
  }
  bool end_array() {
    --depth_;
    return builder_.end_array();
  }
  // Returning false ends the parse. The details are copied because the exception belongs to the
  // parser's call.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    failed = true;
    byte = position;
    reason = e.what();
    id = e.id;
    return false;
  }

  bool tooDeep = false;
  bool failed = false;
  std::size_t byte = 0;
  std::string reason;
  int id = 0;

private:
  bool Open() {
    // Counts before testing, so exactly kMaxJsonDepth levels pass. Stopping here does not go
    // through parse_error, which is why tooDeep is a flag of its own.
    if (++depth_ > kMaxJsonDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  }
  nlohmann::detail::json_sax_dom_parser<BasicJson> builder_;
  int depth_ = 0;
};

// The library's message without its "[json.exception...]" tag, the place
// (reported separately) and the quoted text it read.
std::string Reason(std::string message, int id) {
  // The library's message for 406 quotes the number itself, so fixed words replace it.
  if (id == 406) return "a number is out of range";
  if (auto tag = message.find("] "); message.starts_with("[json.exception") && tag != std::string::npos) {
    message.erase(0, tag + 2);
  }
  if (message.starts_with("parse error")) {
    if (auto colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
  }
  if (auto quoted = message.find("; last read: "); quoted != std::string::npos) message.erase(quoted);
  return message;
}

void Place(std::string_view text, std::size_t byte, JsonError& error) {
  error.byte = byte;
  error.line = 1;
  error.column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++error.line;
      error.column = 1;
    } else {
      ++error.column;
    }
  }
}

template <class BasicJson>
std::optional<BasicJson> Read(std::string_view text, JsonError& error) {
  error = JsonError{};
  try {
    BasicJson root;
    BoundedDocument<BasicJson> check(root);
    const bool ok = BasicJson::sax_parse(text.begin(), text.end(), &check);
    // Tested first, because a parse stopped by the bound also returns false but has no reason or
    // place to report.
    if (check.tooDeep) {
      error.what = fmt::format("arrays and objects are nested deeper than {} levels", kMaxJsonDepth);
      return std::nullopt;
    }
    if (!ok || check.failed) {
      error.what = check.failed ? Reason(check.reason, check.id) : "the document cannot be read";
      if (check.failed) Place(text, check.byte, error);
      return std::nullopt;
    }
    return root;
  } catch (const nlohmann::detail::exception& e) {
    error.what = Reason(e.what(), e.id);
  } catch (const std::bad_alloc&) {
    error.what = "not enough memory to read the document";
  } catch (const std::exception& e) {
    error.what = e.what();
  }
  return std::nullopt;
}

}  // namespace

std::string CompactJson(const nlohmann::json& value) {
  // An indent of -1 puts everything on one line. With replace, invalid UTF-8 becomes the
  // replacement character, where the default handler would throw.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CompactJson(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string QuotedForMessage(std::string_view text, std::size_t limit) {
  // ASCII only: DEL, C1 controls and every other non-ASCII character escaped.
  const std::string all =
      nlohmann::json(std::string(text.substr(0, limit))).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
  // Drops the quotes dump put around the string; they are added again after the cut.
  const std::string_view body = std::string_view(all).substr(1, all.size() - 2);
  // At most `limit` characters shown, never half an escape.
  std::size_t end = 0;
  while (end < body.size()) {
    const std::size_t step = body[end] != '\\' ? 1 : (end + 1 < body.size() && body[end + 1] == 'u') ? 6 : 2;
    const std::size_t next = end + step;
    if (next > limit) break;
    end = next;
  }
  std::string shown = "\"" + std::string(body.substr(0, end)) + "\"";
  // Something is left out either when escaping made the body too long or when the input was cut
  // before the dump. The count is of the input's bytes, not of the escaped text.
  if (end < body.size() || text.size() > limit) shown += fmt::format("... ({} bytes)", text.size());
  return shown;
}

std::string JsonError::Text() const {
  // Place counts lines from 1, so 0 stands for a problem without a place, such as nesting that is
  // too deep.
  return line > 0 ? fmt::format("line {}, column {}: {}", line, column, what) : what;
}

std::optional<nlohmann::json> ReadJson(std::string_view text, JsonError& error) {
  return Read<nlohmann::json>(text, error);
}

std::optional<nlohmann::ordered_json> ReadOrderedJson(std::string_view text, JsonError& error) {
  return Read<nlohmann::ordered_json>(text, error);
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view where, std::string& error) {
  JsonError problem;
  std::optional<nlohmann::json> root = ReadJson(text, problem);
  if (!root) error = fmt::format("{}: not valid JSON: {}", where, problem.Text());
  return root;
}

std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string_view where, std::string& error) {
  std::optional<nlohmann::json> root = ParseJson(text, where, error);
  // Valid JSON such as [1] or 3 is refused here. When ParseJson has failed, root is empty and its
  // error text is kept.
  if (root && !root->is_object()) {
    error = fmt::format("{}: the top level must be a JSON object", where);
    return std::nullopt;
  }
  return root;
}

}  // namespace ir::platform
