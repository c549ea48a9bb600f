#include "app/crash_event_line.h"

#include <array>
#include <bit>
#include <charconv>
#include <iterator>

#include <fmt/compile.h>
#include <fmt/format.h>

namespace ir::app {
namespace {

// The bytes JSON writes as they are inside quotes: printable ASCII but the
// quote and the backslash.
constexpr std::array<bool, 256> kPlainByte = [] {
  std::array<bool, 256> plain{};
  for (std::size_t byte = 0x20; byte < 0x7f; ++byte) plain[byte] = byte != '"' && byte != '\\';
  return plain;
}();

// A key or text that JSON writes as it is, between quotes.
bool PlainKey(std::string_view key) {
  for (char c : key)
    if (!kPlainByte[static_cast<unsigned char>(c)]) return false;
  return true;
}

}  // namespace

CrashEventLine::CrashEventLine()
    : writer_(nlohmann::detail::output_adapter<char>(line_), ' ', nlohmann::json::error_handler_t::replace) {}

// The common shapes (objects, arrays, plain texts, whole numbers, true,
// false, null) are written here, which costs a fraction of the writer's
// character-by-character escaping; texts that need escaping, floats and
// objects with a key that needs escaping go to the writer, so the text is
// the writer's in every case.
void CrashEventLine::AppendCompact(const nlohmann::json& value) {
  using Kind = nlohmann::json::value_t;
  switch (value.type()) {
    case Kind::object: {
      // Written as it goes; a key that needs escaping hands the whole
      // object to the writer instead.
      const std::size_t start = line_.size();
      char separator = '{';
      for (const auto& [key, item] : value.get_ref<const nlohmann::json::object_t&>()) {
        if (!PlainKey(key)) {
          line_.resize(start);
          writer_.dump(value, false, false, 0);
          return;
        }
        line_ += separator;
        separator = ',';
        line_ += '"';
        line_ += key;
        line_ += "\":";
        AppendCompact(item);
      }
      if (separator == '{') line_ += '{';
      line_ += '}';
      return;
    }
    case Kind::array: {
      line_.push_back('[');
      bool first = true;
      for (const auto& item : value.get_ref<const nlohmann::json::array_t&>()) {
        if (!first) line_.push_back(',');
        first = false;
        AppendCompact(item);
      }
      line_.push_back(']');
      return;
    }
    case Kind::string: {
      const auto& text = value.get_ref<const std::string&>();
      if (!PlainKey(text)) break;
      line_.push_back('"');
      line_.append(text);
      line_.push_back('"');
      return;
    }
    case Kind::boolean: line_.append(value.get<bool>() ? "true" : "false"); return;
    case Kind::null: line_.append("null"); return;
    case Kind::number_integer: AppendInteger(value.get<int64_t>()); return;
    case Kind::number_unsigned: AppendInteger(value.get<uint64_t>()); return;
    default: break;
  }
  writer_.dump(value, false, false, 0);
}

template <typename Integer>
void CrashEventLine::AppendInteger(Integer number) {
  std::array<char, 24> digits{};
  const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), number);
  line_.append(digits.data(), result.ptr);
}

std::string_view CrashEventLine::Render(int64_t frame, double t, double rt, std::string_view type,
                                        const nlohmann::json& fields) {
  const uint64_t tBits = std::bit_cast<uint64_t>(t), rtBits = std::bit_cast<uint64_t>(rt);
  if (!haveStamp_ || frame != stampFrame_ || tBits != stampT_ || rtBits != stampRt_) {
    stamp_.clear();
    // Compiled: the format string is not parsed again for every frame.
    fmt::format_to(std::back_inserter(stamp_), FMT_COMPILE(R"({{"frame":{},"t":{},"rt":{},"type":")"), frame, t, rt);
    stampFrame_ = frame;
    stampT_ = tBits;
    stampRt_ = rtBits;
    haveStamp_ = true;
  }
  line_.assign(stamp_);
  line_.append(type);
  line_.push_back('"');
  AppendFields(type, fields);
  return line_;
}

void CrashEventLine::AppendFields(std::string_view type, const nlohmann::json& fields) {
  if (fields.is_object()) {
    if (fields.empty()) {
      line_.push_back('}');
      return;
    }
    if (type != "pref" || !fields.contains("value")) {
      // The object's text with its opening brace turned into the separator.
      const std::size_t open = line_.size();
      AppendCompact(fields);
      line_[open] = ',';
      return;
    }
    // A stored value stays out of the report.
    bool wrote = false;
    for (const auto& [key, value] : fields.items()) {
      if (key == "value") continue;
      if (!PlainKey(key)) {
        // Rare: let the serializer escape the key.
        nlohmann::json one = nlohmann::json::object();
        one[key] = value;
        line_.push_back(',');
        const std::size_t start = line_.size();
        AppendCompact(one);
        line_.erase(start, 1);
        line_.pop_back();
      } else {
        line_.append(",\"").append(key).append("\":");
        AppendCompact(value);
      }
      wrote = true;
    }
    // Only the value: the original form leaves "{}" after the stamp's comma.
    if (!wrote)
      line_.append(",}");
    else
      line_.push_back('}');
    return;
  }
  if (!fields.is_null()) {
    line_.append(R"(,"value":)");
    AppendCompact(fields);
  }
  line_.push_back('}');
}

}  // namespace ir::app
