#pragma once
// The browser build's libc++ (Emscripten's, libc++ 14) declares
// std::from_chars and std::to_chars for integers only. The browser build
// includes this header before every file (cmake/WebBuild.cmake) to add the
// float and double forms, and the three-way comparison of std::array
// (what a defaulted operator<=> over an array member needs), and
// std::bit_cast. to_chars (the shortest form that reads back as
// the same value, fixed or scientific, whichever is shorter, fixed on a
// tie) is built on snprintf. from_chars follows the standard's rules: no leading space or '+', no hexadecimal prefix
// for the general format, the end of the parsed text in `ptr`, and
// result_out_of_range when the value does not fit. Parsing is locale-free
// (strtod in the "C" locale the browser build always runs in).
#include <array>
#include <bit>
#include <charconv>
#include <compare>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace std {  // NOLINT(cert-dcl58-cpp): fills a gap of this libc++ only

template <typename Float>
inline from_chars_result ir_from_chars_float(const char* first, const char* last, Float& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // Not allowed by from_chars: leading space, '+', or a second sign.
  if (p == last || *p == ' ' || *p == '\t' || *p == '\n' || *p == '+' || *p == '-')
    return {first, errc::invalid_argument};
  // "0x1p3" reads as the 0 in front of the x.
  const bool hexPrefix = (last - p) >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  const std::string text(first, hexPrefix ? p + 1 : last);
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  const auto used = end - text.c_str();
  if (used == 0) return {first, errc::invalid_argument};
  const char* stop = first + used;
  if (errno == ERANGE && (parsed == HUGE_VAL || parsed == -HUGE_VAL || parsed == 0))
    return {stop, errc::result_out_of_range};
  if (sizeof(Float) < sizeof(double) && std::isfinite(parsed) &&
      std::fabs(parsed) > static_cast<double>(numeric_limits<Float>::max()))
    return {stop, errc::result_out_of_range};
  value = static_cast<Float>(parsed);
  return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return ir_from_chars_float(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return ir_from_chars_float(first, last, value);
}

// The digits of the shortest "%.*e" form of `value` that reads back as the
// same value, and its decimal exponent.
template <typename Float>
inline void ir_shortest_digits(Float value, std::string& digits, int& exponent) {
  char text[64];
  for (int precision = 0; precision < 18; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
    if (static_cast<Float>(std::strtod(text, nullptr)) == value) break;
  }
  const char* e = std::strchr(text, 'e');
  exponent = std::atoi(e + 1);
  digits.clear();
  for (const char* c = text; c != e; ++c)
    if (*c >= '0' && *c <= '9') digits += *c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <typename Float>
inline to_chars_result ir_to_chars_float(char* first, char* last, Float value) {
  std::string out;
  if (std::signbit(value)) out += '-';
  if (value == 0) {
    out += '0';
  } else {
    std::string digits;
    int exp = 0;
    ir_shortest_digits(std::fabs(value), digits, exp);
    std::string fixed;
    const int n = static_cast<int>(digits.size());
    if (exp >= 0) {
      fixed = digits.substr(0, static_cast<size_t>(std::min(n, exp + 1)));
      if (n < exp + 1) fixed.append(static_cast<size_t>(exp + 1 - n), '0');
      if (n > exp + 1) fixed += "." + digits.substr(static_cast<size_t>(exp + 1));
    } else {
      fixed = "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    }
    std::string sci = digits.substr(0, 1);
    if (n > 1) sci += "." + digits.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    sci += e;
    out += sci.size() < fixed.size() ? sci : fixed;
  }
  if (static_cast<size_t>(last - first) < out.size()) return {last, errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), errc{}};
}

inline to_chars_result to_chars(char* first, char* last, double value) { return ir_to_chars_float(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, float value) { return ir_to_chars_float(first, last, value); }

template <class T, size_t N>
constexpr auto operator<=>(const array<T, N>& a, const array<T, N>& b) {
  for (size_t i = 0; i < N; ++i)
    if (auto c = a[i] <=> b[i]; c != 0) return c;
  return T{} <=> T{};
}

#if !defined(__cpp_lib_bit_cast)
// std::bit_cast (<bit> of this libc++ lacks it), over the compiler's builtin.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std

#endif
