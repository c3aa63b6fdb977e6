#pragma once

#include "platform/core/world.h"
#include "state/saved_keys.h"

namespace app {

/// The level a demo plays, as the saved keys name it.
struct DemoLevel {
  keys::Kind kind = keys::Kind::Dino;
  int city = 1;           // the catalogue's city, 1 first
  bool challenge = true;  // false: free play
  int level = 1;          // 1..10 in challenge mode
  int animal = 0;         // the kind's animal, by its place in the selection; the first is owned from the start
};

/// The level the saved keys name: the kind, city and mode flags that read 1 (the dinosaur, the
/// first flagged city of the catalogue and challenge mode where none does) and the kind's current
/// level (1 when unset).
DemoLevel demoLevelFromKeys(engine::KeyValueStore& store);
/// "dinosaur", "gorilla" or "snake".
const char* demoKindName(keys::Kind kind);
/// Writes the level's keys as the menus would, picks the kind's first animal and loads the city.
void startDemoLevel(engine::World& world, const DemoLevel& level);

}  // namespace app
