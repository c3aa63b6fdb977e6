#include "level/ScriptHolder_Two.h"

#include "platform/class_info.h"

engine::Ref<ScriptHolder_Two> ScriptHolder_Two::instance;

void ScriptHolder_Two::start() { instance = this; }

namespace {
const engine::Registration<ScriptHolder_Two> kRegistration([] {
  return engine::ClassBuilder<ScriptHolder_Two>("ScriptHolder_Two")
      .field("Players", &ScriptHolder_Two::Players)
      .field("Attack", &ScriptHolder_Two::Attack)
      .build();
});
}  // namespace
