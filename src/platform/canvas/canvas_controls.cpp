/*
 * Turns pointer input on buttons and sliders into calls to named operations and listeners. A click
 * or a changed value runs the control's bindings first and its callbacks after them, and
 * runBinding looks up the operation by name in the target's class table at that moment. Those
 * calls can reach back into the control, so both loops work on copies and stop once the control
 * itself is gone. The registrations at the end enter both controls, with their wiring, in the same
 * class table.
 */
#include "platform/canvas/canvas_controls.h"

#include <cmath>

#include "platform/canvas/canvas_fields.h"
#include "platform/core/class_info.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace engine {

void runBinding(const Binding& binding, const Value& fallback) {
  Component* target = binding.target.get();
  if (!target) return;  // its object was destroyed: the wiring is dead, not wrong
  const ClassInfo* info = ClassRegistry::get().of(*target);
  const OperationInfo* op = info ? info->operation(binding.operation) : nullptr;
  if (!op) {
    target->world().log().write("canvas", "no operation '" + binding.operation + "' on " +
                                              (info ? info->name : "an unregistered class") + " of object '" +
                                              target->gameObject().name + "'");
    return;
  }
  // A monostate argument means that the binding was made without one. A slider at 0.4 then passes
  // 0.4, while a binding made with 3 passes 3 wherever the slider stands.
  bool unbound = std::holds_alternative<std::monostate>(binding.argument);
  op->call(*target, unbound ? fallback : binding.argument);
}

namespace {

// The bindings of a control as one class-table field: shown in the dump, remapped into spawned
// copies, not settable from a scenario.
template <class T>
void addBindingsField(ClassInfo& info, std::string name, std::vector<Binding> T::*member) {
  FieldInfo f;
  f.name = std::move(name);
  f.kind = ValueKind::List;
  f.get = [member](Component& c) -> Value {
    std::string out = "[";
    for (const Binding& b : static_cast<T&>(c).*member) {
      // The opening bracket alone has size 1, so a greater size means an entry is already there
      // and needs a separator.
      if (out.size() > 1) out += ", ";
      const ClassInfo* target = b.target ? ClassRegistry::get().of(*b.target) : nullptr;
      out += (target ? target->name : std::string("none")) + "." + b.operation;
      if (!std::holds_alternative<std::monostate>(b.argument)) out += "(" + formatValue(b.argument) + ")";
    }
    return out + "]";
  };
  f.set = [](Component&, const Value&) { return false; };
  // The map works on untyped pointers, so the target goes in as a Component* and is cast back to
  // that same type. A binding whose target is gone stays as it is.
  f.remap = [member](Component& c, const RefRemap& map) {
    for (Binding& b : static_cast<T&>(c).*member)
      if (Component* target = b.target.get())
        b.target = static_cast<Component*>(map(static_cast<void*>(target)));
  };
  info.fields.push_back(std::move(f));
}

}  // namespace

Button& Button::bind(Component& target, std::string operation, Value argument) {
  onClick.push_back({&target, std::move(operation), std::move(argument)});
  return *this;
}

Button& Button::addListener(std::function<void()> callback) {
  callbacks.push_back(std::move(callback));
  return *this;
}

void Button::click() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Over copies: an operation may rewire or destroy this very button.
  Ref<Button> self(this);
  std::vector<Binding> bindings = onClick;
  std::vector<std::function<void()>> listeners = callbacks;
  for (const Binding& b : bindings) {
    runBinding(b);
    // The copies are locals and outlive the button, but a destroyed button runs nothing further.
    if (!self) return;
  }
  for (const auto& listener : listeners) {
    if (listener) listener();
    if (!self) return;
  }
}

Color Button::tint() const {
  // Disabled wins over pressed, so a button switched off while held shows the disabled colour at
  // once.
  if (!interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

void Button::onPointerDown() { pressed_ = interactable; }
void Button::onPointerUp() { pressed_ = false; }
void Button::onPointerClick() { click(); }

void Slider::setRange(float minValue, float maxValue) {
  if (minValue > maxValue) std::swap(minValue, maxValue);
  min_ = minValue;
  max_ = maxValue;
  // Goes through setValue so that a value pushed in by the new range is announced: 0.8 becomes 0.5
  // when the range shrinks to 0..0.5. With 0..2 the value stays 0.8 and nobody is told, yet the
  // fill still moves to 0.4.
  setValue(value_);
}

void Slider::setValue(float value) {
  float before = value_;
  setValueWithoutNotify(value);
  // Compared after clamping: with a maximum of 1, setting 5 on a slider already at 1 notifies
  // nobody.
  if (value_ == before) return;
  Ref<Slider> self(this);
  std::vector<Binding> bindings = onValueChanged;
  std::vector<std::function<void(float)>> listeners = callbacks;
  // Fixed for this round: if a binding sets the slider again, that nested call notifies with its
  // own value.
  float now = value_;
  for (const Binding& b : bindings) {
    runBinding(b, Value{now});
    if (!self) return;
  }
  for (const auto& listener : listeners) {
    if (listener) listener(now);
    if (!self) return;
  }
}

void Slider::setValueWithoutNotify(float value) {
  // A NaN would pass through the clamp and never equal the old value, so it becomes the minimum.
  // std::clamp needs min_ <= max_, which the swap in setRange keeps.
  value_ = std::isnan(value) ? min_ : std::clamp(value, min_, max_);
  updateParts();
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

Slider& Slider::bind(Component& target, std::string operation, Value argument) {
  onValueChanged.push_back({&target, std::move(operation), std::move(argument)});
  return *this;
}

Slider& Slider::addListener(std::function<void(float)> callback) {
  callbacks.push_back(std::move(callback));
  return *this;
}

void Slider::onPointerDrag(const PointerEvent& event) {
  if (!interactable || !isActiveAndEnabled() || event.width <= 0) return;
  // localX counts from the control's centre, so adding a half moves the zero to the left edge: 50
  // on a width of 200 gives 0.75. Drags past either end are clamped by setNormalizedValue.
  setNormalizedValue(event.localX / event.width + 0.5f);
}

void Slider::updateParts() {
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = t;
  }
  // Equal x anchors pin the handle to one point; its y anchors are left alone.
  if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

namespace {

const Registration<Button> kButton([] {
  ClassInfo info = ClassBuilder<Button>("Button")
                       .field("interactable", &Button::interactable)
                       .field("cancel", &Button::cancel)
                       .field("default", &Button::isDefault)
                       .field("normalColor", &Button::normalColor)
                       .field("pressedColor", &Button::pressedColor)
                       .field("disabledColor", &Button::disabledColor)
                       .build();
  addBindingsField(info, "onClick", &Button::onClick);
  return info;
});

const Registration<Slider> kSlider([] {
  ClassInfo info = ClassBuilder<Slider>("Slider")
                       .field("interactable", &Slider::interactable)
                       .field("fillRect", &Slider::fillRect)
                       .field("handleRect", &Slider::handleRect)
                       .build();
  // Writing this field goes through setValue, so it clamps and notifies as a drag does.
  addAccessorField<Slider, float>(info, "value", &Slider::value, &Slider::setValue);
  addBindingsField(info, "onValueChanged", &Slider::onValueChanged);
  return info;
});

}  // namespace

}  // namespace engine
