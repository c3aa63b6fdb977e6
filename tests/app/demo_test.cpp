// The demo starts its level from the save as the way through the menus leaves it: the keys the
// animal screen and the level grid write before a level are there, and none is overwritten.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/autopilot/autopilot.h"
#include "content/scenes.h"
#include "level/level_rig.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/Level_Selection_Dino_ZR.h"
#include "menus/Level_Selection_Gorrila_ZR.h"
#include "menus/Level_Selection_Snake_ZR.h"
#include "menus/MainScript_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/audio/audio.h"
#include "platform/store/store.h"
#include "platform/core/tween.h"
#include "state/Globalscript.h"
#include "state/saved_keys.h"

namespace {

using keys::Kind;

/// The game's menu scenes; the two cities are empty stand-ins, since only the save is looked at.
std::unique_ptr<engine::World> menuWorld(const std::map<std::string, int>& save) {
  engine::SceneCatalogue game = content::sceneCatalogue();
  engine::SceneCatalogue scenes;
  for (int i = 0; i < game.size(); ++i) {
    engine::SceneEntry entry = *game.at(i);
    if (i >= 4) entry = {entry.name, {}, [](engine::World&, std::shared_ptr<void>) {}};
    scenes.add(std::move(entry));
  }
  auto world = std::make_unique<engine::World>(std::make_unique<engine::MemoryStore>(), std::move(scenes), 1);
  world->addSystem(std::make_unique<engine::TweenSystem>());
  engine::installAudio(*world, true);
  for (const auto& [key, value] : save) world->store().setInt(key, value);
  return world;
}

LevelGrid* gridIn(engine::World& world, Kind kind) {
  switch (kind) {
    case Kind::Dino: return world.findObjectOfType<Level_Selection_Dino_ZR>();
    case Kind::Gorilla: return world.findObjectOfType<Level_Selection_Gorrila_ZR>();
    case Kind::Snake: return world.findObjectOfType<Level_Selection_Snake_ZR>();
  }
  return nullptr;
}

int lastStarted(Kind kind) {
  switch (kind) {
    case Kind::Dino: return Level_Selection_Dino_ZR::currentLevel;
    case Kind::Gorilla: return Level_Selection_Gorrila_ZR::currentLevel_Two;
    case Kind::Snake: return Level_Selection_Snake_ZR::currentLevel_Three;
  }
  return 0;
}

struct Outcome {
  std::map<std::string, int> keys;
  int lastStarted = 0;
  int scene = -1;
};

Outcome outcomeOf(engine::World& world, Kind kind) {
  Outcome o;
  for (const auto& [key, value] : world.store().all()) o.keys[key] = value;
  o.lastStarted = lastStarted(kind);
  o.scene = world.activeSceneIndex();
  return o;
}

/// The player's way: the selection scene opens on the kind's animal screen (the city and kind
/// were recorded by the screens before it), then the level grid starts the current level in
/// challenge mode.
Outcome byTheMenus(Kind kind, const std::map<std::string, int>& save) {
  auto world = menuWorld(save);
  world->loadScene("Player_Selection_ZR");
  world->frame(1.0f / 60.0f);
  world->loadScene("Level_Selection");
  LevelGrid* grid = gridIn(*world, kind);
  EXPECT_NE(grid, nullptr);
  if (!grid) return {};
  grid->ChallengeMode();
  grid->playButton();
  for (int i = 0; i < 3; ++i) world->frame(1.0f / 60.0f);  // the city loads behind the loading bar
  return outcomeOf(*world, kind);
}

Outcome byTheDemo(Kind kind, const std::map<std::string, int>& save) {
  auto world = menuWorld(save);
  app::startDemoLevel(*world, app::demoLevelFromKeys(world->store()));
  return outcomeOf(*world, kind);
}

std::string describe(const std::map<std::string, int>& keys) {
  std::string out;
  for (const auto& [key, value] : keys) out += " " + key + "=" + std::to_string(value);
  return out;
}

TEST(Demo, LeavesTheSaveAsTheWayThroughTheMenusDoes) {
  struct Case {
    const char* name;
    Kind kind;
    std::map<std::string, int> save;  // besides the city and kind flags
  };
  const Case cases[] = {
      {"a new dinosaur player", Kind::Dino, {}},
      {"a new gorilla player", Kind::Gorilla, {}},
      {"a new snake player", Kind::Snake, {}},
      {"a dinosaur on level 3 of 4", Kind::Dino, {{"LevelLock", 4}, {"CurrentLevel", 3}, {"Score", 900}}},
      {"a gorilla bought, another half paid",
       Kind::Gorilla,
       {{"LevelLock_Two", 2}, {"CurrentLevel_Two", 2}, {"checkLocking", 1}, {"Animal1", 0}, {"Animal2", 77}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, int> save = c.save;
    save["ENV1"] = 1;
    save["ENV2"] = 0;
    for (Kind k : {Kind::Dino, Kind::Gorilla, Kind::Snake}) save[std::string(keys::modeFlag(k))] = k == c.kind;
    Outcome menus = byTheMenus(c.kind, save);
    Outcome demo = byTheDemo(c.kind, save);
    // Keys read 0 when absent, so a key written 0 on one way and never on the other is alike.
    std::set<std::string> names;
    for (const auto& [key, value] : menus.keys) names.insert(key);
    for (const auto& [key, value] : demo.keys) names.insert(key);
    for (const std::string& key : names) {
      auto value = [&](const Outcome& o) {
        auto it = o.keys.find(key);
        return it == o.keys.end() ? 0 : it->second;
      };
      EXPECT_EQ(value(demo), value(menus)) << key << "\n  menus:" << describe(menus.keys) << "\n  demo: "
                                           << describe(demo.keys);
    }
    EXPECT_EQ(demo.lastStarted, menus.lastStarted);
    EXPECT_EQ(demo.scene, 4);
    EXPECT_EQ(menus.scene, 4);
  }
}

}  // namespace
