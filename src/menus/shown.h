#pragma once

#include "platform/object.h"
#include "platform/ref.h"

/// Shows or hides the object a reference names; does nothing once the object is gone.
inline void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->setActive(shown);
}
