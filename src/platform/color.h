#pragma once

namespace engine {

/// An RGBA colour, each channel in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;

  /// The colour with its red, green and blue multiplied by `f` (alpha kept).
  constexpr Color scaled(float f) const { return {r * f, g * f, b * f, a}; }
  /// The colour with this alpha.
  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  /// A colour from 0xRRGGBB.
  static constexpr Color hex(unsigned rgb, float alpha = 1) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
  }
};

/// Linear blend of two colours, t in 0..1.
inline constexpr Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
