/*
 * Each enabling schedules off() by name, so the string given to invoke must stay the same as the
 * operation registered below.
 */
#include "ads/LoadingAdscript.h"

#include "platform/core/class_info.h"
#include "platform/core/object.h"

void LoadingAdscript::onEnable() { invoke("off", kShownSeconds); }

void LoadingAdscript::off() { gameObject().setActive(false); }

namespace {
const engine::Registration<LoadingAdscript> kRegistration([] {
  return engine::ClassBuilder<LoadingAdscript>("LoadingAdscript").op("off", &LoadingAdscript::off).build();
});
}  // namespace
