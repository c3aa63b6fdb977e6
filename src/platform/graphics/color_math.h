#pragma once

#include "platform/canvas/canvas.h"

// Small helpers for writing colours in code (meshes, skies, lights).
namespace engine {

/// A colour from 0xRRGGBB.
constexpr Color rgb(unsigned hex, float alpha = 1) {
  return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
}
/// The colour with red, green and blue multiplied by `f` (alpha kept).
constexpr Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
/// Linear blend from `a` to `b`, t in 0..1.
constexpr Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
