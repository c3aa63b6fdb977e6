// Baking the navigation facility's navmeshes: at once, or a slice a frame after a scene load.
#include <chrono>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_native.h"
#include "platform/navigation/navigation.h"

namespace engine {

bool Navigation::bake(World& world) {
  log_ = &world.log();
  reportedFull_ = false;
  detail::NavGeometry geometry = detail::gatherGeometry(world, settings_);
  for (NavAgent* a : agents_) a->crowdIndex_ = -1;
  std::string error;
  if (!state_->build(geometry, error)) {
    world.log().write("navigation", "navmesh bake failed: " + error);
    if (wide_) wide_->clear();
    return false;
  }
  // Without the wide navmesh, wide bodies' queries fall back to the walkers'.
  if (wide_ && !wide_->build(geometry, error)) world.log().write("navigation", "wide navmesh bake failed: " + error);
  carveObstacles();
  return true;
}

void Navigation::sceneLoaded(World& world) {
  if (world.loadSliceBudget() <= 0) {
    bake(world);
    return;
  }
  // The geometry is the scene's as it was built; the bake then only reads it.
  log_ = &world.log();
  reportedFull_ = false;
  auto geometry = std::make_shared<const detail::NavGeometry>(detail::gatherGeometry(world, settings_));
  for (NavAgent* a : agents_) a->crowdIndex_ = -1;
  walkerBake_ = std::make_unique<detail::NavBake>(*state_, geometry);
  if (wide_) wideBake_ = std::make_unique<detail::NavBake>(*wide_, geometry);
}

bool Navigation::settle(World& world, double budget) {
  if (!walkerBake_ && !wideBake_) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(budget);
  auto timeLeft = [&] { return std::chrono::steady_clock::now() < until; };
  std::string error;
  // In the order bake() takes: the walkers' navmesh, then the wide one.
  if (walkerBake_) {
    detail::NavBake::Progress progress = walkerBake_->run(timeLeft, error);
    if (progress == detail::NavBake::Progress::More) return true;
    walkerBake_.reset();
    if (progress == detail::NavBake::Progress::Failed) {
      world.log().write("navigation", "navmesh bake failed: " + error);
      wideBake_.reset();
      if (wide_) wide_->clear();
      return false;
    }
  }
  if (wideBake_) {
    detail::NavBake::Progress progress = wideBake_->run(timeLeft, error);
    if (progress == detail::NavBake::Progress::More) return true;
    wideBake_.reset();
    if (progress == detail::NavBake::Progress::Failed)
      world.log().write("navigation", "wide navmesh bake failed: " + error);
  }
  carveObstacles();
  return false;
}

}  // namespace engine
