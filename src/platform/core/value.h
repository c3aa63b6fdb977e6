#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/flat.h"
#include "platform/core/math.h"

namespace engine {

class GameObject;
class Component;

/// A field's or an argument's value as the scenario driver, the dump and bindings see it.
using Value = std::variant<std::monostate, bool, int, float, std::string, Vec3, GameObject*, Component*, Vec2, Color, Rect>;

/// The kinds of value a field or an operation's argument can have.
/// A List holds references (its element Object or ComponentRef) or plain values of one kind.
enum class ValueKind { None, Bool, Int, Float, String, Vector, Object, ComponentRef, List, Vector2, Color, Rect };

/// Parses `text` as a value of `kind`; nothing when it does not read as one.
std::optional<Value> parseValue(ValueKind kind, std::string_view text);
/// The value as one line of text: numbers in shortest round-trip form, objects by name.
std::string formatValue(const Value& value);
/// The value as a number, when it is a bool, int or float.
std::optional<double> numericValue(const Value& value);
/// What the value compares and prints as: a component reference by what it shows (a text by
/// its text, an image by its fill amount), anything else as it is.
Value shownValue(const Value& value);

}  // namespace engine
