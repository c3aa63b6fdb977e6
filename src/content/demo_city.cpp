/*
 * Builds a fixed street scene and a sample HUD out of constants, so every run gives the same
 * layout. Both builders only create objects in the world they are given, and neither needs the
 * other to have run first. The street hangs its scenery, people and animals under one parent at
 * the origin, which makes their local positions world positions as well; the sun and the camera
 * stand outside that parent. The HUD hangs its controls under one canvas and fills them with
 * sample values that nothing here updates afterwards.
 */
#include "content/demo_city.h"

#include "content/meshes.h"
#include "content/ui.h"
#include "platform/graphics/animal_pose.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/light.h"
#include "platform/graphics/mesh_renderer.h"

namespace content {

namespace {

// The yaw is in degrees about the vertical axis. The object takes its mesh's name, so repeated
// props such as the boxes share one name and a lookup by name cannot tell them apart.
engine::GameObject& prop(engine::GameObject& parent, const std::string& meshName, engine::Vec3 at, float yaw = 0) {
  engine::GameObject& o = parent.world().createObject(meshName, &parent);
  o.transform().setLocalPosition(at);
  o.transform().setLocalRotation(engine::Quat::angleAxis(yaw, engine::Vec3::up()));
  auto& r = o.addComponent<engine::MeshRenderer>(mesh(meshName));
  r.meshName = meshName;
  return o;
}

// Position and yaw go on an outer root, while the pose is set on the model that `make` builds for
// it, so an animal can be moved without touching its pose. `make` must return the very object that
// carries the AnimalPose. Taking it as a function pointer lets the three kinds share this code.
engine::GameObject& animal(engine::GameObject& parent, const std::string& name, engine::Vec3 at, float yaw,
                           engine::GameObject& (*make)(engine::GameObject&, int), int index, float forward,
                           const char* state = "Idle") {
  engine::GameObject& root = parent.world().createObject(name, &parent);
  root.transform().setLocalPosition(at);
  root.transform().setLocalRotation(engine::Quat::angleAxis(yaw, engine::Vec3::up()));
  engine::GameObject& model = make(root, index);
  auto* pose = model.getComponent<engine::AnimalPose>();
  pose->forward = forward;
  pose->state = state;
  return root;
}

}  // namespace

engine::GameObject& buildDemoStreet(engine::World& world) {
  using engine::Vec3;
  engine::GameObject& street = world.createObject("Street");

  // Ground: a road along z through lawns and pavements, a crossing in the middle.
  for (int z = -6; z <= 6; ++z) {
    // Tiles sit on a 10 metre grid, so z from -6 to 6 puts their origins from -60 to 60.
    prop(street, z == 0 ? "city.road.cross" : "city.road.straight", {0, 0, z * 10.0f});
    for (int x : {-2, -1, 1, 2}) {
      const char* ground = (x == -1 || x == 1) ? "city.ground.pavement" : "city.ground.grass";
      if (z == 0 && (x == -1 || x == 1)) ground = "city.road.straight";
      // In the middle row the tiles are turned a quarter, which makes the straight road pieces at
      // x = -10 and 10 run along x and carry the crossing sideways.
      engine::GameObject& tile = prop(street, ground, {x * 10.0f, 0, z * 10.0f}, z == 0 ? 90.0f : 0.0f);
      tile.tag = "Ground";
    }
  }

  // Buildings on both sides, in every height and style.
  const char* heights[] = {"low", "mid", "tall"};
  int n = 0;
  for (int z = -5; z <= 5; z += 2) {
    // The rows at z = -10 and 10 stay empty, which keeps the corners of the crossing open.
    if (z == -1 || z == 1) continue;
    for (int side : {-1, 1}) {
      // The side shifts the height by one step on the right. The first pair has n = 0 and 1,
      // giving low on the left and (1 + 1) % 3 = 2, tall, on the right; the next pair is tall and
      // mid.
      std::string name = std::string("city.building.") + heights[(n + (side > 0)) % 3] + "." + std::to_string(n % kBuildingStyles);
      prop(street, name, {side * 22.0f, 0, z * 10.0f}, side > 0 ? -90.0f : 90.0f);
      ++n;
    }
  }

  // Street furniture along the pavements.
  for (int z = -5; z <= 5; ++z) {
    if (z == 0) continue;
    float zz = z * 10.0f;
    // Poles and trees swap sides from row to row: z = 1 has the pole on the left and a pine on the
    // right, z = 2 a round tree on the left and the pole on the right. For negative odd z the
    // remainder is -1, which still counts as true, so the pattern holds on both sides of the
    // crossing.
    prop(street, z % 2 ? "city.pole.street" : "city.tree.round", {-6.5f, 0, zz}, 90);
    prop(street, z % 2 ? "city.tree.pine" : "city.pole.street", {6.5f, 0, zz + 3}, -90);
    prop(street, "city.fence.wood", {-9.5f, 0, zz + 4});
    prop(street, "city.fence.metal", {9.5f, 0, zz - 4});
  }
  prop(street, "city.pole.electric", {-8, 0, 14});
  prop(street, "city.busstop", {7.5f, 0, -14}, -90);
  prop(street, "city.umbrella", {-8, 0, -24});
  prop(street, "city.corn", {-16, 0, 22});
  prop(street, "city.corn", {-15, 0, 24});
  prop(street, "city.gaspipe", {15, 0, 32});
  prop(street, "city.barrel", {7.5f, 0, 6});
  prop(street, "city.barrel", {8.3f, 0, 6.6f});
  prop(street, "city.gascylinder", {8.9f, 0, 5.8f});
  prop(street, "city.box", {-7.5f, 0, -6});
  // Raised by 1 to rest on the box before it, and turned so that the two read as separate boxes.
  prop(street, "city.box", {-7.5f, 1, -6}, 20);
  prop(street, "city.box", {-8.6f, 0, -5.4f}, 10);
  for (int i = 0; i < 3; ++i) prop(street, "city.wall.brick", {-15 + i * 1.0f, 0, -32});
  prop(street, "city.ramp", {14, 0, -40}, 180);

  // Traffic.
  prop(street, "city.car.0", {1.8f, 0, 22}, 0);
  // Vehicles at x = 1.8 have yaw 0 and those at x = -1.8 have yaw 180, so each lane keeps one
  // heading.
  prop(street, "city.car.1", {-1.8f, 0, 34}, 180);
  prop(street, "city.car.2", {1.8f, 0, -26}, 0);
  prop(street, "city.car.3", {-1.8f, 0, -38}, 180);
  prop(street, "city.car.wreck", {12, 0, 3}, 70);
  prop(street, "city.bus", {1.8f, 0, 46}, 0);
  prop(street, "city.bus.radiation", {-1.8f, 0, -52}, 180);

  // People on the pavements.
  for (int i = 0; i < 8; ++i) {
    engine::GameObject& who = world.createObject(i % 2 ? "Female" : "Male", &street);
    who.tag = i % 2 ? "Female" : "Male";
    // Sides change after every two people, so both sexes appear on both pavements. For i = 5 the
    // side is -1 and the distance 8 + 2 * 0.6 = 9.2, which gives x = -9.2 and z = 10.
    who.transform().setLocalPosition({(i % 4 < 2 ? -1 : 1) * (8.0f + (i % 3) * 0.6f), 0, -30.0f + i * 8.0f});
    who.transform().setLocalRotation(engine::Quat::angleAxis(i * 47.0f, Vec3::up()));
    engine::GameObject& model = makePedestrianModel(who, i % 2 == 1, i / 2);
    // Every third person, i = 0, 3 and 6, gets no forward speed and stands; the others walk.
    model.getComponent<engine::AnimalPose>()->forward = i % 3 ? 0.6f : 0.0f;
  }

  // The animals: the ten dinosaurs in a row down the road, the gorillas and snakes beside them.
  engine::GameObject& zoo = world.createObject("Animals", &street);
  // Even indices stand left of the centre line and odd ones right, turned opposite ways. Index 4
  // lands at x = -2.5, z = 30 - 4 * 6.5 = 4, and is the one shown attacking.
  for (int i = 0; i < kDinosaurCount; ++i)
    animal(zoo, "Dino" + std::to_string(i), {(i % 2 ? 2.5f : -2.5f), 0, 30.0f - i * 6.5f}, i % 2 ? -25.0f : 25.0f,
           makeDinosaurModel, i, i % 3 == 0 ? 1.0f : 0.0f, i == 4 ? "Attack" : "Idle");
  for (int i = 0; i < kGorillaCount; ++i)
    animal(zoo, "Gorilla" + std::to_string(i), {-14.0f, 0, 20.0f - i * 7.0f}, 60, makeGorillaModel, i, i % 2 ? 1.0f : 0.0f);
  for (int i = 0; i < kSnakeCount; ++i)
    animal(zoo, "Snake" + std::to_string(i), {14.0f, 0, 24.0f - i * 8.0f}, -70, makeSnakeModel, i, 0.7f);

  engine::GameObject& sun = world.createObject("Sun");
  sun.transform().setLocalRotation(engine::Quat::lookRotation(engine::defaultSunDirection()));
  sun.addComponent<engine::Light>();

  engine::GameObject& cameraObject = world.createObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().setLocalPosition({9, 9, 44});
  // The aim is worked out from where the camera stands, so the position has to be set first.
  cameraObject.transform().lookAt({-1, 1.5f, 18});
  auto& camera = cameraObject.addComponent<engine::Camera>();
  camera.fieldOfView = 55;
  return cameraObject;
}

engine::GameObject& buildDemoHud(engine::World& world) {
  using engine::Color;
  engine::GameObject& canvas = makeCanvas(world, 1, "DemoHud");

  engine::GameObject& score = makeImage(canvas, "ScoreBar", kSpritePill, {0.08f, 0.1f, 0.16f, 0.72f}).gameObject();
  place(score, kTopLeft, {24, -20}, {300, 64});
  // Coin and text are children of the bar and move with it. The coin ends at 14 + 44 = 58, so the
  // text starting at 70 clears it by 12.
  place(makeImage(score, "Coin", kSpriteCircle, {1.0f, 0.8f, 0.15f, 1}), kLeft, {14, 0}, {44, 44});
  engine::Text& points = makeText(score, "Score", "SCORE  <b><color=#FFD23F>1250</color></b>", 30);
  place(points, kLeft, {70, 0}, {220, 60});
  points.alignment = engine::TextAlign::Left;

  engine::GameObject& health = makeImage(canvas, "HealthBack", kSpritePill, {0.08f, 0.1f, 0.16f, 0.72f}).gameObject();
  // The score bar reaches 20 + 64 = 84 below the top edge, so starting at 96 leaves a gap of 12.
  place(health, kTopLeft, {24, -96}, {300, 30});
  stretch(makeBar(health, "HealthBar", {0.35f, 0.85f, 0.3f, 1}, 0.65f).gameObject(), 5).gameObject();
  health.find("HealthBar")->getComponent<engine::Image>()->sprite = kSpritePill;

  engine::GameObject& stamina = makeImage(canvas, "Stamina", kSpriteCircle, {0.08f, 0.1f, 0.16f, 0.72f}).gameObject();
  place(stamina, kTopLeft, {340, -20}, {96, 96});
  // The ring and the pie are separate radial fills on the same disc, so their amounts, 0.7 and
  // 0.35, can change independently.
  engine::Image& ring = makeBar(stamina, "Ring", {1.0f, 0.55f, 0.15f, 1}, 0.7f, engine::FillMethod::Radial);
  ring.sprite = kSpriteRing;
  stretch(ring.gameObject(), 6);
  engine::Image& pie = makeBar(stamina, "Pie", {1.0f, 0.85f, 0.3f, 0.9f}, 0.35f, engine::FillMethod::Radial);
  place(pie, kCenter, {0, 0}, {44, 44});

  engine::Button& pause = makeButton(canvas, "PauseButton", "II");
  place(pause, kTopRight, {-24, -20}, {84, 84});
  pause.gameObject().getComponent<engine::Image>()->sprite = kSpriteCircle;

  engine::Text& mission = makeText(canvas, "Mission", "<size=40><b>EAT 2 PEOPLE.</b></size>\nand knock over what stands in the way", 26);
  place(mission, kTop, {0, -40}, {620, 110});

  engine::Text& popup = makeText(canvas, "Popup", "<b>+5</b>", 44);
  popup.color = {1.0f, 0.84f, 0.25f, 1};
  place(popup, kCenter, {150, 90}, {160, 70});

  engine::Slider& slider = makeSlider(canvas, "Volume", 0.4f);
  place(slider, kBottom, {0, 150}, {380, 32});
  engine::Button& locked = makeButton(canvas, "Locked", "LOCKED");
  place(locked, kBottom, {0, 60}, {260, 72});
  locked.interactable = false;

  // The stick and FIRE keep the places their makers give them; only JUMP and RUN are moved, one
  // further left along the bottom and the other higher up the right edge.
  makeJoystick(canvas, "Joystick");
  makeInputButton(canvas, "Fire", "Fire", "FIRE");
  place(makeInputButton(canvas, "Jump", "Jump", "JUMP", 110), kBottomRight, {-210, 50}, {110, 110});
  place(makeInputButton(canvas, "Sprint", "Sprint", "RUN", 110), kBottomRight, {-60, 210}, {110, 110});
  return canvas;
}

}  // namespace content
