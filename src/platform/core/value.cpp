/*
 * Turns text into typed values of a requested kind and turns values back into one line of text.
 * Scalar text must match in full, while the vector, color and rect kinds read numbers separated by
 * blanks. The two directions use different forms for these: a Vec3 is read from "1 2 3" but
 * written as "(1, 2, 3)". Two further helpers reduce a value for comparison, one to a number and
 * one to what a component shows. No state is kept between calls.
 */
#include "platform/core/value.h"

#include <charconv>
#include <cstdio>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/float_chars.h"
#include "platform/core/object.h"

namespace engine {

namespace {

// The whole text has to be consumed, so "12" reads as an int but "12px" stops at the "p" and gives
// nothing, as do empty and out-of-range ints.
template <class T>
std::optional<T> parseNumber(std::string_view text) {
  T out{};
  std::from_chars_result read;
  if constexpr (std::is_same_v<T, float>) {
    read = floatFromChars(text.data(), text.data() + text.size(), out);
  } else {
    read = std::from_chars(text.data(), text.data() + text.size(), out);
  }
  auto [end, ec] = read;
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return out;
}

// Yields an empty string if the conversion reports an error.
std::string formatFloat(float f) {
  char buf[32];
  auto [end, ec] = floatToChars(buf, buf + sizeof buf, f);
  return std::string(buf, ec == std::errc{} ? end : buf);
}

}  // namespace

std::optional<Value> parseValue(ValueKind kind, std::string_view text) {
  switch (kind) {
    case ValueKind::None:
      // None has just one spelling, the empty text, which gives the monostate value.
      return text.empty() ? std::optional<Value>(Value{}) : std::nullopt;
    case ValueKind::Bool:
      if (text == "true" || text == "1") return Value{true};
      if (text == "false" || text == "0") return Value{false};
      return std::nullopt;
    case ValueKind::Int:
      if (auto v = parseNumber<int>(text)) return Value{*v};
      return std::nullopt;
    case ValueKind::Float:
      if (auto v = parseNumber<float>(text)) return Value{*v};
      return std::nullopt;
    case ValueKind::String:
      return Value{std::string(text)};
    case ValueKind::Vector: {
      Vec3 v;
      // The view need not end in a null character, which sscanf relies on, so the text is copied
      // into a string first. A result below 3, as for "1 2", means a coordinate is missing.
      if (std::sscanf(std::string(text).c_str(), "%f %f %f", &v.x, &v.y, &v.z) == 3) return Value{v};
      return std::nullopt;
    }
    case ValueKind::Vector2: {
      Vec2 v;
      if (std::sscanf(std::string(text).c_str(), "%f %f", &v.x, &v.y) == 2) return Value{v};
      return std::nullopt;
    }
    case ValueKind::Color: {
      Color c;
      if (std::sscanf(std::string(text).c_str(), "%f %f %f %f", &c.r, &c.g, &c.b, &c.a) == 4) return Value{c};
      return std::nullopt;
    }
    case ValueKind::Rect: {
      Rect r;
      if (std::sscanf(std::string(text).c_str(), "%f %f %f %f", &r.x, &r.y, &r.width, &r.height) == 4) return Value{r};
      return std::nullopt;
    }
    // Object, ComponentRef and List values cannot be made from text alone.
    default:
      return std::nullopt;
  }
}

std::string formatValue(const Value& value) {
  // Each alternative of Value has its own overload. Without the pointer ones, a pointer would
  // convert to bool and print as "true".
  struct Visitor {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return formatFloat(f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(Vec3 v) const {
      return "(" + formatFloat(v.x) + ", " + formatFloat(v.y) + ", " + formatFloat(v.z) + ")";
    }
    std::string operator()(Vec2 v) const { return "(" + formatFloat(v.x) + ", " + formatFloat(v.y) + ")"; }
    std::string operator()(Color c) const {
      return "(" + formatFloat(c.r) + ", " + formatFloat(c.g) + ", " + formatFloat(c.b) + ", " + formatFloat(c.a) + ")";
    }
    std::string operator()(Rect r) const {
      return "(" + formatFloat(r.x) + ", " + formatFloat(r.y) + ", " + formatFloat(r.width) + ", " + formatFloat(r.height) + ")";
    }
    std::string operator()(GameObject* o) const { return o ? o->name : "none"; }
    std::string operator()(Component* c) const { return c ? c->gameObject().name : "none"; }
  };
  return std::visit(Visitor{}, value);
}

// A bool counts as 1 or 0. A string gives nothing even when it holds digits.
std::optional<double> numericValue(const Value& value) {
  if (auto b = std::get_if<bool>(&value)) return *b ? 1.0 : 0.0;
  if (auto i = std::get_if<int>(&value)) return *i;
  if (auto f = std::get_if<float>(&value)) return *f;
  return std::nullopt;
}

Value shownValue(const Value& value) {
  // A null reference, or a component whose inspect() gives nothing, falls through and is returned
  // unchanged.
  if (auto c = std::get_if<Component*>(&value); c && *c)
    if (auto shown = (*c)->inspect()) return *shown;
  return value;
}

}  // namespace engine
