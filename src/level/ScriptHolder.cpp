#include "level/ScriptHolder.h"

#include "platform/class_info.h"

engine::Ref<ScriptHolder> ScriptHolder::instance;

void ScriptHolder::start() { instance = this; }

namespace {
const engine::Registration<ScriptHolder> kRegistration([] {
  return engine::ClassBuilder<ScriptHolder>("ScriptHolder")
      .field("Players", &ScriptHolder::Players)
      .field("Attack", &ScriptHolder::Attack)
      .build();
});
}  // namespace
