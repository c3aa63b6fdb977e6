// Baking the navigation facility's navmeshes: from a file of baked tiles where it is fresh, else
// from the scene's geometry; at once, or a slice a frame after a scene load.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_native.h"
#include "platform/navigation/navigation.h"

namespace engine {

std::unique_ptr<detail::BakedFile> Navigation::readBaked(World& world, const detail::NavGeometry& geometry,
                                                         uint64_t& hash) {
  if (bakedFile_.empty()) return nullptr;
  std::vector<const NavSettings*> all;
  for (detail::NavState* s : states()) all.push_back(&s->settings);
  hash = detail::bakeHash(geometry, all);
  auto file = std::make_unique<detail::BakedFile>(detail::readBakedFile(bakedFile_, hash, all.size()));
  if (file->state == detail::BakedFile::State::Fresh) return file;
  const char* what = file->state == detail::BakedFile::State::Missing ? "is missing"
                     : file->state == detail::BakedFile::State::Stale ? "is stale (baked from other geometry)"
                                                                      : "is unreadable";
  report(world, bakedFile_ + " " + what + (file->error.empty() ? "" : ": " + file->error) +
                    (rewriteStale_ ? "; baking it anew" : "; baking the navmesh live"));
  return nullptr;
}

bool Navigation::bake(World& world) {
  log_ = &world.log();
  reportedFull_ = false;
  detail::NavGeometry geometry = detail::gatherGeometry(world, settings_);
  for (NavAgent* a : agents_) a->crowdIndex_ = -1;
  std::string error;
  uint64_t hash = 0;
  bool fromFile = false;
  if (std::unique_ptr<detail::BakedFile> file = readBaked(world, geometry, hash)) {
    fromFile = state_->build(geometry, error, &file->layers[0]) && (!wide_ || wide_->build(geometry, error, &file->layers[1]));
    if (!fromFile) report(world, bakedFile_ + " is unreadable: " + error + "; baking the navmesh live");
  }
  if (!fromFile) {
    if (!state_->build(geometry, error)) {
      world.log().write("navigation", "navmesh bake failed: " + error);
      if (wide_) wide_->clear();
      fromBakedFile_ = false;
      return false;
    }
    // Without the wide navmesh, wide bodies' queries fall back to the walkers'.
    if (wide_ && !wide_->build(geometry, error)) world.log().write("navigation", "wide navmesh bake failed: " + error);
    if (rewriteStale_ && !bakedFile_.empty()) {
      const std::vector<detail::NavState*> built = states();
      const std::vector<const detail::NavState*> all(built.begin(), built.end());
      std::string problem;
      if (!detail::writeBakedFile(bakedFile_, hash, all, problem)) report(world, problem);
      else report(world, bakedFile_ + ": written");
    }
  }
  fromBakedFile_ = fromFile;
  // The scene starts with every obstacle carved.
  for (detail::NavState* s : states()) s->carveObstacles(0);
  return true;
}

void Navigation::sceneLoaded(World& world) {
  if (world.loadSliceBudget() <= 0) {
    bake(world);
    return;
  }
  // Gathering the geometry, reading the baked file and baking each take frames of their own
  // (settle). Frames are held until they are done, so the geometry is the scene's as it was
  // built; the bake then only reads it. Tiles from a fresh file are taken over a slice at a time
  // as well; a page never rewrites the file.
  log_ = &world.log();
  reportedFull_ = false;
  for (NavAgent* a : agents_) a->crowdIndex_ = -1;
  gatherPending_ = true;
}

void Navigation::startSlicedBake(World& world) {
  uint64_t hash = 0;
  bakedLayers_ = readBaked(world, *sliceGeometry_, hash);
  fromBakedFile_ = bakedLayers_ != nullptr;
  walkerBake_ = std::make_unique<detail::NavBake>(*state_, sliceGeometry_, bakedLayers_ ? &bakedLayers_->layers[0] : nullptr);
  if (wide_)
    wideBake_ = std::make_unique<detail::NavBake>(*wide_, sliceGeometry_, bakedLayers_ ? &bakedLayers_->layers[1] : nullptr);
  sliceGeometry_.reset();
}

bool Navigation::settle(World& world, double budget) {
  if (gatherPending_) {
    gatherPending_ = false;
    sliceGeometry_ = std::make_shared<const detail::NavGeometry>(detail::gatherGeometry(world, settings_));
    return true;
  }
  if (sliceGeometry_) {
    startSlicedBake(world);
    return true;
  }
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
      bakedLayers_.reset();
      fromBakedFile_ = false;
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
  bakedLayers_.reset();
  for (detail::NavState* s : states()) s->carveObstacles(0);
  return false;
}

}  // namespace engine
