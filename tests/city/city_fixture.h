#pragma once

// What the city's tests share: a headless world with physics, a ground tagged "Ground", the
// sound catalogue, a pop-up spawner with a pool of labels, and an animal body to touch things with.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/AudioHandler.h"
#include "city/FloatingPoint.h"
#include "city/FloatingText.h"
#include "content/sounds.h"
#include "level/Game_Dailogue.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas.h"
#include "platform/core/class_info.h"
#include "platform/physics/physics.h"
#include "state/Globalscript.h"
#include "support/test_world.h"

namespace city_test {

using engine::GameObject;
using engine::Vec3;

class CityTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::World> world = testing_support::makeWorld();
  engine::PhysicsWorld& physics = world->addSystem(std::make_unique<engine::PhysicsWorld>());
  engine::AudioSystem& audio = engine::installAudio(*world, /*headless=*/true);
  GameObject& ground = world->createObject("Ground");

  CityTest() {
    ground.tag = "Ground";
    ground.transform().setLocalPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().setSize({200, 1, 200});
    content::makeSoundCatalogue(*world);
  }

  /// The level's dialogue controller with its counter texts, an energy bar at `bar`, the
  /// controls and the failure panel; started, so that its set-up has run.
  Game_Dailogue& dialogue(float bar = 0.5f) {
    GameObject& root = world->createObject("Dialogue");
    auto& d = root.addComponent<Game_Dailogue>();
    for (auto* text : {&d.pointsText, &d.busesCountText, &d.buildingsCountText, &d.pedestriansText, &d.animalsText})
      *text = &world->createObject("Text", &root).addComponent<engine::Text>();
    auto& image = world->createObject("HealthBar", &root).addComponent<engine::Image>();
    image.setFillAmount(bar);
    d.HealthBar = &image;
    d.Controls = &world->createObject("Controls", &root);
    d.FailedPanel = &world->createObject("FailedPanel", &root);
    d.FailedPanel->setActive(false);
    steps(1);
    return d;
  }

  /// A pop-up spawner with `labels` hidden labels that stay 1 s.
  FloatingPoint& popups(int labels) {
    GameObject& root = world->createObject("FloatingPoint");
    for (int i = 0; i < labels; ++i) {
      GameObject& label = world->createObject("Label" + std::to_string(i), &root);
      label.addComponent<engine::Text>();
      label.addComponent<FloatingText>().DestroyTime = 1;
      label.setActive(false);
    }
    return root.addComponent<FloatingPoint>();
  }
  /// Texts of the visible pop-up labels, in pool order.
  std::string shownPopups() const {
    std::string out;
    if (!FloatingPoint::instance) return out;
    for (auto& label : FloatingPoint::instance->floatingText)
      if (label && label->gameObject().activeSelf()) out += (out.empty() ? "" : " ") + label->text;
    return out;
  }

  /// A body tagged `tag` at `position`, a 1 m cube that floats (no gravity) and moves at `velocity`.
  GameObject& mover(const std::string& tag, Vec3 position, Vec3 velocity = {}) {
    GameObject& o = world->createObject(tag + "Body");
    o.tag = tag;
    o.transform().setLocalPosition(position);
    o.addComponent<engine::BoxCollider>();
    auto& body = o.addComponent<engine::Rigidbody>();
    body.mass = 500;
    body.useGravity = false;
    body.constraints = engine::Rigidbody::kFreezeRotation | engine::Rigidbody::kFreezePositionY;
    body.setVelocity(velocity);
    return o;
  }
  /// A static object with a box collider of `size` whose bottom sits at `position`.
  GameObject& standing(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}) {
    GameObject& o = world->createObject(name);
    o.transform().setLocalPosition(position);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setCenter({0, size.y / 2, 0});
    return o;
  }

  /// A hidden root for templates, as a scene file keeps them.
  GameObject& templates() {
    if (GameObject* t = world->find("Templates", true)) return *t;
    GameObject& t = world->createObject("Templates");
    t.setActive(false);
    return t;
  }

  void steps(int n) { testing_support::run(*world, n, engine::Time::kFixedStep); }
  void seconds(float s) { steps(static_cast<int>(s / engine::Time::kFixedStep + 0.5f)); }

  /// Whether the catalogue's source called `field` ("MetalFenceSource") plays.
  bool sounding(const char* field) const {
    const engine::ClassInfo* table = engine::ClassRegistry::get().byName("AudioHandler");
    engine::Value v = table->field(field)->get(*AudioHandler::instance);
    auto* source = dynamic_cast<engine::AudioSource*>(std::get<engine::Component*>(v));
    return source && source->isPlaying();
  }
  static engine::Rigidbody* body(GameObject& o) { return o.getComponent<engine::Rigidbody>(); }
};

}  // namespace city_test
