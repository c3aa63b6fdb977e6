#include "level/ScriptHolder_Three.h"

#include "platform/class_info.h"

engine::Ref<ScriptHolder_Three> ScriptHolder_Three::instance;

void ScriptHolder_Three::start() { instance = this; }

namespace {
const engine::Registration<ScriptHolder_Three> kRegistration([] {
  return engine::ClassBuilder<ScriptHolder_Three>("ScriptHolder_Three")
      .field("Players", &ScriptHolder_Three::Players)
      .field("Attack", &ScriptHolder_Three::Attack)
      .build();
});
}  // namespace
