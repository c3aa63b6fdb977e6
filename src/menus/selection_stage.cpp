/*
 * Sets up what stands behind the animal screens: the backdrop follows the saved city flags, and
 * the camera glides to a numbered stand by two tweens, one for place and one for turn. Neither
 * function keeps state of its own.
 */
#include "menus/selection_stage.h"

#include "platform/core/tween.h"
#include "platform/core/world.h"
#include "state/catalogue.h"
#include "state/saved_keys.h"

namespace menus {

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (auto* o = object.get()) o->setActive(shown);
}

}  // namespace

void showChosenCity(engine::World& world, const engine::Ref<engine::GameObject>& toonCity,
                    const engine::Ref<engine::GameObject>& urbanCity) {
  // The backdrops stand for the first two cities of the catalogue.
  auto& store = world.store();
  if (store.getInt(catalogue::cities()[0].flag) == 1) {
    setShown(toonCity, true);
    setShown(urbanCity, false);
  }
  if (store.getInt(catalogue::cities()[1].flag) == 1) {
    setShown(urbanCity, true);
    setShown(toonCity, false);
  }
}

void flyToStand(engine::World& world, const engine::Ref<engine::GameObject>& camera, const std::vector<engine::Vec3>& pos,
                const std::vector<engine::Quat>& rot, int i) {
  auto* tweens = world.system<engine::TweenSystem>();
  engine::GameObject* cam = camera.get();
  if (!tweens || !cam || i < 0) return;
  if (i < static_cast<int>(pos.size())) tweens->moveLocal(*cam, pos[i], 1.0f, engine::Ease::Linear);
  // Checked apart from pos, as the lists may differ in length: with 5 positions and 3 rotations,
  // stand 4 moves the camera without turning it.
  if (i < static_cast<int>(rot.size()))
    tweens->rotateLocal(*cam, {rot[i].x, rot[i].y, rot[i].z}, 1.0f, engine::Ease::Linear);
}

}  // namespace menus
