// Scene loads: synchronous, asynchronous with held activation, and the swap at a frame's end.
#include "platform/core/world.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>
#include <utility>

#include "platform/core/class_info.h"

namespace engine {

void World::pollLoads() {
  // A load prepared and allowed by the end of the last frame replaces the scene now, so that
  // the last frame of the old scene was drawn with its bar full.
  for (auto& load : loads_) {
    if (load->prepared_ && load->allowSceneActivation && !load->cancelled_) {
      std::shared_ptr<AsyncLoad> activating = load;
      performLoad(activating->index_, activating->result_);
      activating->progress_ = 1;
      activating->done_ = true;
      break;
    }
  }
  for (auto& load : loads_) {
    if (load->prepared_ || load->cancelled_) continue;
    if (load->slices_) {
      if (load->slices_->step(loadSlice_)) {
        load->result_ = std::move(load->slices_);
        load->prepared_ = true;
      } else {
        // Short of 0.9, which tells that the scene is ready.
        load->progress_ = std::min(0.89f, 0.9f * load->slices_->progress());
      }
    } else if (load->work_.valid()) {
      if (!backgroundLoading_ || load->work_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        load->result_ = load->work_.get();
        load->prepared_ = true;
      }
    } else {
      load->prepared_ = true;
    }
    if (load->prepared_) load->progress_ = 0.9f;
  }
}

void World::loadScene(int index) {
  if (!catalogue_.at(index)) {
    log_.write("scenes", "no scene with build index " + std::to_string(index));
    return;
  }
  if (inFrame_) pendingLoad_ = index;
  else performLoad(index, nullptr);
}

bool World::loadScene(std::string_view name) {
  auto index = catalogue_.indexOf(name);
  if (!index) {
    log_.write("scenes", "no scene named '" + std::string(name) + "'");
    return false;
  }
  loadScene(*index);
  return true;
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(int index) {
  const SceneEntry* entry = catalogue_.at(index);
  if (!entry) {
    log_.write("scenes", "no scene with build index " + std::to_string(index));
    return nullptr;
  }
  auto load = std::make_shared<AsyncLoad>();
  load->index_ = index;
  if (loadSlice_ > 0 && entry->prepareInSlices) {
    load->slices_ = entry->prepareInSlices();
  } else if (entry->prepare) {
    load->work_ = std::async(backgroundLoading_ ? std::launch::async : std::launch::deferred, entry->prepare);
  }
  loads_.push_back(load);
  return load;
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(std::string_view name) {
  auto index = catalogue_.indexOf(name);
  if (!index) {
    log_.write("scenes", "no scene named '" + std::string(name) + "'");
    return nullptr;
  }
  return loadSceneAsync(*index);
}

std::string World::activeSceneName() const {
  const SceneEntry* e = catalogue_.at(activeScene_);
  return e ? e->name : std::string();
}

void World::performLoad(int index, std::shared_ptr<void> prepared) {
  const SceneEntry* entry = catalogue_.at(index);
  if (!entry) return;
  makeCurrent();
  forSystems([this](System& s) { s.sceneUnloading(*this); });
  // Other loads in flight are dropped: the scene they were meant to replace is gone.
  for (auto& load : loads_)
    if (!load->done_) load->cancelled_ = true;
  loads_.clear();
  for (GameObject* root : roots_)
    if (!root->persistent_) markDestroyed(*root);
  flushDestroyed();
  activeScene_ = index;
  if (!prepared && entry->prepare) prepared = entry->prepare();
  beginBuild();
  entry->build(*this, std::move(prepared));
  endBuild();
  forSystems([this](System& s) { s.sceneLoaded(*this); });
  // What the facilities left for later is finished from the next frame on.
  settling_ = loadSlice_ > 0;
  log_.write("scenes", "loaded " + std::to_string(index) + " '" + entry->name + "'");
}

}  // namespace engine
