#pragma once
// Text forms of stored and configured values: the strict parsers used by the
// balance sheet and the sealed preference values, and the invariant
// formatting of numbers used by analytics and sealing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ir::game {

// Whole decimal number with an optional sign; surrounding ASCII blanks are
// allowed. nullopt when the text is anything else or out of range.
std::optional<int32_t> ParseInt32Text(std::string_view text);
std::optional<int64_t> ParseInt64Text(std::string_view text);
// Decimal number with optional fraction and exponent; no inf or nan.
std::optional<float> ParseFloatText(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> ParseBoolText(std::string_view text);

// Shortest text that reads back as the same value ("5", "1.25", "0.1").
std::string FormatFloat(float value);
std::string FormatDouble(double value);
// "True" / "False", the invariant form of a bool.
std::string FormatBool(bool value);

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace ir::game
