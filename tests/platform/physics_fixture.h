/*
 * Gives each test a fresh world with a PhysicsWorld in it, helpers that build boxes and advance
 * fixed steps, and a component that writes down contact calls. A test adds a ContactLog to an
 * object, calls steps(), then compares the log; names in it are those of the other object.
 */
#pragma once

// What the physics tests share: a contact recorder and a world with physics.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "support/test_world.h"

namespace physics_testing {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::PhysicsWorld;
using engine::Rigidbody;
using engine::Vec3;
using engine::World;

constexpr float kStep = engine::Time::kFixedStep;

// Writes the contact calls it receives ("enter Box", "exit Box", "trigger Zone", "untrigger
// Zone") and runs an optional action on a collision start.
class ContactLog : public engine::Component {
 public:
  std::vector<std::string> calls;
  std::vector<Collision> enters;
  std::function<void(ContactLog&, const Collision&)> onEnter;

  void onCollisionEnter(const Collision& c) override {
    calls.push_back("enter " + c.gameObject().name);
    // The collision is kept as well, so a test can look at its contacts and impulse after the
    // step.
    enters.push_back(c);
    // Runs last, because the action may destroy this very object.
    if (onEnter) onEnter(*this, c);
  }
  void onCollisionExit(const Collision& c) override { calls.push_back("exit " + c.gameObject().name); }
  void onTriggerEnter(Collider& other) override { calls.push_back("trigger " + other.gameObject().name); }
  void onTriggerExit(Collider& other) override { calls.push_back("untrigger " + other.gameObject().name); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // Must stay declared before physics, whose initialiser uses it; the world owns the system that
  // physics refers to.
  std::unique_ptr<World> world = testing_support::makeWorld();
  PhysicsWorld& physics = world->addSystem(std::make_unique<PhysicsWorld>());

  GameObject& box(const std::string& name, Vec3 position, Vec3 size, bool body = false) {
    GameObject& o = world->createObject(name);
    o.transform().setLocalPosition(position);
    o.addComponent<BoxCollider>().setSize(size);
    if (body) o.addComponent<Rigidbody>();
    return o;
  }
  // The top lies at y = 0 for a height of 1.
  GameObject& ground(Vec3 size = {40, 1, 40}) {
    GameObject& g = box("Ground", {0, -0.5f, 0}, size);
    g.tag = "Ground";
    return g;
  }
  void steps(int n) { testing_support::run(*world, n, kStep); }
  // The object must have a Rigidbody: the pointer is not checked.
  static Rigidbody& rb(GameObject& o) { return *o.getComponent<Rigidbody>(); }
  static float y(GameObject& o) { return o.transform().position().y; }
};

}  // namespace physics_testing
