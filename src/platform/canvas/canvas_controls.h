#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"

// Canvas controls that the player operates: buttons and sliders. Each sits on an object with an
// Image (what is drawn and hit); labels are child objects with a Text.
namespace engine {

/// A named operation of a component, run through its class table when a control acts: the
/// scene's wiring of a control, as in "the back button runs Game_Dailogue.Btn_Main".
struct Binding {
  Ref<Component> target;  // the component whose operation runs; a destroyed one is skipped
  std::string operation;  // a name in the target's class table
  Value argument;         // for an operation with an argument (int, float or string)
};

/// Runs `binding` once; logs under "canvas:" and does nothing when the target is gone or has
/// no such operation. `fallback` is passed to an operation with an argument when the binding
/// has none (a slider's new value).
void runBinding(const Binding& binding, const Value& fallback = {});

/// Calls its bound operations and callbacks once per click, while interactable.
class Button : public Component {
 public:
  bool interactable = true;
  bool cancel = false;  // a back or close control: Escape presses it (see KeyFocus)
  bool isDefault = false;  // the answer a dialog offers first: the key focus rests on it
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<Binding> onClick;                  // run in order on a click
  std::vector<std::function<void()>> callbacks;  // engine-side listeners, after the bindings

  /// Adds a binding to `operation` of `target`.
  Button& bind(Component& target, std::string operation, Value argument = {});
  Button& addListener(std::function<void()> callback);

  /// Acts as a click would: nothing when not interactable or not active and enabled.
  void click();
  /// Held down by a pointer right now.
  bool pressed() const { return pressed_; }
  /// The colour the renderer multiplies the object's image with.
  Color tint() const;

  bool handlesPointerEvents() const override { return true; }
  void onPointerDown() override;
  void onPointerUp() override;
  void onPointerClick() override;
  void onDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

/// A value between a minimum and a maximum, set by dragging along the control from left to
/// right. It moves two optional parts: the fill stretches from the left edge to the value and
/// the handle stands at the value.
class Slider : public Component {
 public:
  bool interactable = true;
  Ref<RectTransform> fillRect;    // anchored from 0 to the value along x
  Ref<RectTransform> handleRect;  // anchored at the value along x
  std::vector<Binding> onValueChanged;                    // given the new value when unbound
  std::vector<std::function<void(float)>> callbacks;      // after the bindings

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  /// Sets the range (swapped when given backwards) and keeps the value inside it.
  void setRange(float minValue, float maxValue);
  float value() const { return value_; }
  /// Kept within the range; notifies when the value changes.
  void setValue(float value);
  /// Sets the value without notifying (scene building, restoring a state).
  void setValueWithoutNotify(float value);
  /// The value as a fraction of the range, 0..1.
  float normalizedValue() const;
  void setNormalizedValue(float fraction) { setValue(min_ + (max_ - min_) * std::clamp(fraction, 0.0f, 1.0f)); }

  Slider& bind(Component& target, std::string operation, Value argument = {});
  Slider& addListener(std::function<void(float)> callback);

  bool handlesPointerEvents() const override { return true; }
  void onPointerDrag(const PointerEvent& event) override;
  void awake() override { updateParts(); }
  std::optional<Value> inspect() const override { return Value{value_}; }

 private:
  void updateParts();
  float min_ = 0, max_ = 1;
  float value_ = 0;
};

}  // namespace engine
