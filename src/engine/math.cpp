/*
 * Holds the out-of-line parts of the colour, matrix and rotation helpers: hex parsing, and
 * building and inverting affine transforms, with angles taken in degrees.
 */
#include "engine/math.h"

namespace ir::engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour: FF8000 becomes 255, 128, 0, 255.
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes[i] = hi * 16 + lo;
  }
  return RGBA8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Matrix2D Matrix2D::TRS(Vector2 t, float rotationDegrees, Vector2 s) {
  float r = rotationDegrees * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Matrix2D Matrix2D::Inverse() const {
  float det = Determinant();
  if (std::fabs(det) < 1e-12f) return {};
  float inv = 1.0f / det;
  Matrix2D m{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // The translation is the negated original one put through the inverted linear part. A scale of 2
  // with tx = 4 inverts to a = 0.5 and tx = -2.
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  return m;
}

Vector2 Rotate(Vector2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

}  // namespace ir::engine
