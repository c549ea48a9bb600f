/*
 * Turns text into numbers and booleans and back without using the locale, and checks byte strings
 * for well-formed UTF-8. The parsers trim ASCII blanks, then demand that the whole remaining text
 * be consumed, so trailing characters give nullopt instead of a partial value. Parsing and
 * formatting of numbers share std::from_chars and std::to_chars through two templates.
 */
#include "game/state/value_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace ir::game {
namespace {

// Smallest code point that needs 1, 2 or 3 continuation bytes, indexed by that count; a smaller
// result means an overlong encoding.
constexpr uint32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};

std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

template <typename Int>
std::optional<Int> ParseWhole(std::string_view text) {
  text = TrimBlanks(text);
  // from_chars accepts a leading minus but not a plus, so the plus is dropped here. Without the
  // second test "+-5" would then read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  Int value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: ec reports no digits or overflow, while "12x" parses as 12 without
  // error and is caught only because end stops at the x.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Instantiated per type because shortest depends on precision: 0.1f prints as "0.1", but widened
// to double it would print as 0.10000000149011612.
template <typename Real>
std::string FormatShortest(Real value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  std::array<char, 64> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (ec != std::errc()) return "0";
  return std::string(buffer.data(), end);
}

}  // namespace

std::optional<int32_t> ParseInt32Text(std::string_view text) { return ParseWhole<int32_t>(text); }
std::optional<int64_t> ParseInt64Text(std::string_view text) { return ParseWhole<int64_t>(text); }

std::optional<float> ParseFloatText(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // Only digits, one sign, point and exponent: from_chars would also take
  // "inf", "nan" and hexadecimal forms, which no sheet means.
  for (char c : text) {
    bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    if (!allowed) return std::nullopt;
  }
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> ParseBoolText(std::string_view text) {
  text = TrimBlanks(text);
  // Folds only the text, so the word passed in must already be lower case.
  auto equalsFolded = [&](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != word[i]) return false;
    }
    return true;
  };
  if (equalsFolded("true")) return true;
  if (equalsFolded("false")) return false;
  return std::nullopt;
}

std::string FormatFloat(float value) { return FormatShortest(value); }
std::string FormatDouble(double value) { return FormatShortest(value); }
std::string FormatBool(bool value) { return value ? "True" : "False"; }

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text fails before its missing bytes are read.
    if (i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past the Unicode range and
    // UTF-16 surrogates.
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace ir::game
