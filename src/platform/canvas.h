#pragma once

#include <algorithm>
#include <string>

#include "platform/component.h"

namespace engine {

/// An RGBA colour, each channel in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
};

/// A picture on the canvas: a colour or a sprite, optionally filled only in part.
class Image : public Component {
 public:
  Color color;
  std::string sprite;  // name of a sprite made by content; empty: plain colour

  float fillAmount() const { return fillAmount_; }
  /// Kept in 0..1.
  void setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }
  std::optional<Value> inspect() const override { return Value{fillAmount_}; }

 private:
  float fillAmount_ = 1;
};

/// A line or block of text on the canvas.
class Text : public Component {
 public:
  std::string text;
  float fontSize = 28;  // reference pixels
  Color color;

  std::optional<Value> inspect() const override { return Value{text}; }
};

}  // namespace engine
