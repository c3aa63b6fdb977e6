#pragma once

#include <memory>
#include <string>

#include "app/cli.h"
#include "platform/core/world.h"

namespace app {

/// Makes the world for one run: the store, the scenes and every facility, as the options say.
/// `notice` receives a line for the player when the save had to be moved aside. Null when
/// another game has the save open; `notice` then says so.
std::unique_ptr<engine::World> makeWorld(const Options& options, std::string& notice);

/// Loads the first scene: the one asked for, else the splash. False for an unknown scene.
bool loadFirstScene(engine::World& world, const Options& options);

}  // namespace app
