#pragma once
// A version number of two to four dot-separated non-negative integers
// (major.minor[.build[.revision]]). Versions compare component by component;
// a component the text does not give counts as lower than any given one, so
// 1.4 < 1.4.0 < 1.4.1.
#include <array>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace ir::game {

class Version {
public:
  // nullopt for anything but two to four dot-separated decimal integers
  // (each fitting a 32-bit signed integer, digits only).
  static std::optional<Version> Parse(std::string_view text);

  int Major() const { return parts_[0]; }
  int Minor() const { return parts_[1]; }
  int Build() const { return parts_[2]; }     // -1 when not given
  int Revision() const { return parts_[3]; }  // -1 when not given

  std::string ToString() const;  // dotted, only the given components

  auto operator<=>(const Version&) const = default;

private:
  std::array<int, 4> parts_{0, 0, -1, -1};
};

}  // namespace ir::game
