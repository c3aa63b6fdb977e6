#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

/// Shows or hides the object a reference names; does nothing once the object is gone.
inline void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->setActive(shown);
}

/// Shows or hides the object of a component a reference names (a label, a picture).
template <class T>
void setShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.get()) c->gameObject().setActive(shown);
}
