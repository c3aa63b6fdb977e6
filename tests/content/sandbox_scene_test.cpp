/*
 * Checks that the sandbox's player animal matches its catalogue entry, and that bad input is
 * refused cleanly. The first test goes the whole way, from the saved mode flag and the selected
 * index through the scene load to the figures on the controller. The next two call dressAnimal
 * directly on a player put together by hand, once with the parts it needs and once without. The
 * last loads a faulty scene file and expects a message in place of the yard.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include <algorithm>
#include <tuple>
#include <vector>

#include "animal/DinoController.h"
#include "content/animal_catalogue.h"
#include "content/animal_setup.h"
#include "platform/graphics/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene_file.h"
#include "content/scenes.h"
#include "platform/canvas/canvas.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "state/saved_keys.h"
#include "state/menu_values.h"
#include "support/test_world.h"

namespace {

TEST(SandboxScene, EachAnimalIsDressedWithItsModelSizesAndFiguresFromTheCatalogue) {
  for (keys::Kind kind : {keys::Kind::Dino, keys::Kind::Gorilla, keys::Kind::Snake}) {
    const auto& animals = content::animalsOf(kind);
    // The first and last entries cover both ends of the index range without loading the scene for
    // each animal.
    for (int index : {0, static_cast<int>(animals.size()) - 1}) {
      const content::AnimalEntry& entry = animals[static_cast<size_t>(index)];
      SCOPED_TRACE(entry.name);
      auto world = testing_support::makeWorld({{"Sandbox", content::buildSandbox}});
      world->addSystem(std::make_unique<engine::PhysicsWorld>());
      world->store().setInt(keys::modeFlag(kind), 1);
      // The call takes no world, so the selection is held outside it and has to be set anew on
      // each pass, before the scene is loaded.
      state::playerSelectionIndex(kind) = index;
      world->loadScene(0);
      engine::GameObject* player = world->find("Player");
      ASSERT_NE(player, nullptr);
      EXPECT_NE(player->find("Model"), nullptr);
      auto* controller = player->getComponent<DinoController>();
      ASSERT_NE(controller, nullptr);
      EXPECT_EQ(controller->Fire.get(), engine::sceneTemplates(*world).find(entry.effect));
      // Without this line, a null effect on both sides of the comparison above would pass as a
      // match.
      EXPECT_NE(controller->Fire.get(), nullptr);
      EXPECT_EQ(controller->MaxSpeed, entry.maxSpeed);
      EXPECT_EQ(controller->Delay, entry.delay);
      EXPECT_EQ(controller->m_JumpUp, entry.jumpUp);
      EXPECT_EQ(player->getComponent<engine::Rigidbody>()->mass, entry.mass);
      EXPECT_EQ(controller->Hit.get(), player->find("Head"));
      EXPECT_EQ(controller->Controls.get(), world->find("Canvas/Controls"));
      EXPECT_GE(player->getComponent<engine::CapsuleCollider>()->radius(), 0.4f);
      // The grounded flag is read only after the world has run, so that the player has had time to
      // settle on the floor.
      testing_support::run(*world, 30);
      EXPECT_TRUE(controller->m_IsGrounded);
    }
  }
}

TEST(SandboxScene, AnimalsOfAKindDifferInSizeAndFeel) {
  // The colliders follow each model, so two animals of a kind never share all their sizes.
  for (keys::Kind kind : {keys::Kind::Dino, keys::Kind::Gorilla, keys::Kind::Snake}) {
    // Radius, height, speed and delay are compared together, so a difference in one is enough:
    // (0.5, 2, 8, 1) and (0.5, 2, 9, 1) count as distinct.
    std::vector<std::tuple<float, float, float, float>> seen;
    const auto& animals = content::animalsOf(kind);
    for (const content::AnimalEntry& entry : animals) {
      SCOPED_TRACE(entry.name);
      auto world = testing_support::makeWorld();
      engine::GameObject& player = world->createObject("Player");
      // The player is given its components and child objects by hand, since no scene is loaded
      // here. A controller alone is not enough, as the next test shows.
      player.addComponent<engine::CapsuleCollider>();
      player.addComponent<engine::Rigidbody>();
      player.addComponent<engine::Animator>();
      player.addComponent<DinoController>();
      for (const char* part : {"Head", "Tail"}) world->createObject(part, &player).addComponent<engine::BoxCollider>();
      for (const char* part : {"Mouth", "Fists", "FireFx"}) world->createObject(part, &player);
      // The effects are loaded before dressing; nullopt means that no error was reported.
      ASSERT_EQ(content::loadAnimalEffects(*world), std::nullopt);
      content::DressedAnimal made = content::dressAnimal(player, kind, entry.index);
      ASSERT_NE(made.controller, nullptr) << made.error;
      auto* capsule = player.getComponent<engine::CapsuleCollider>();
      seen.emplace_back(capsule->radius(), capsule->height(), made.controller->MaxSpeed, made.controller->Delay);
    }
    // adjacent_find sees only equal neighbours, so the list is sorted first to bring duplicates
    // together.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
  }
}

TEST(SandboxScene, AnAnimalLackingAPartIsNamedInsteadOfDressed) {
  auto world = testing_support::makeWorld();
  engine::GameObject& player = world->createObject("Player");
  player.addComponent<DinoController>();
  content::DressedAnimal made = content::dressAnimal(player, keys::Kind::Dino, 0);
  EXPECT_EQ(made.controller, nullptr);
  EXPECT_NE(made.error.find("the object Player lacks"), std::string::npos) << made.error;
  // A refusal must leave the player without a model, not half dressed.
  EXPECT_EQ(player.find("Model"), nullptr);
}

TEST(SandboxScene, ABrokenFileIsShownAndLoggedInsteadOfAHalfBuiltYard) {
  auto dir = std::filesystem::temp_directory_path() / "stomptown-sandbox-test";
  std::filesystem::create_directories(dir / "scenes");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the scene is loaded.
  std::ofstream(dir / "scenes/Sandbox.json") << R"({"version": 1, "objects": [{"name": "Sun", "components": [{"class": "Lamp"}]}]})";
  // No assertion stands between here and the cleanup, so nothing can return early and leave the
  // variable set for later tests.
  setenv("STOMPTOWN_ASSETS", dir.c_str(), 1);
  auto world = testing_support::makeWorld({{"Sandbox", content::buildSandbox}});
  world->loadScene(0);
  unsetenv("STOMPTOWN_ASSETS");
  std::filesystem::remove_all(dir);

  // The path in the message follows the JSON above: first object, first component, its class. The
  // file is already gone, but only its name is needed.
  const std::string line = (dir / "scenes/Sandbox.json").string() + ": /objects/0/components/0/class: unknown class 'Lamp'";
  EXPECT_TRUE(world->log().contains("scene: " + line));
  // Sun itself is well formed and only its component is wrong, yet it must not remain in the
  // world.
  EXPECT_EQ(world->find("Sun"), nullptr);
  EXPECT_EQ(world->find("Player"), nullptr);
  engine::GameObject* problem = world->find("Canvas/Problem");
  ASSERT_NE(problem, nullptr);
  EXPECT_NE(problem->getComponent<engine::Text>()->text.find(line), std::string::npos);
  testing_support::run(*world, 2);
}

}  // namespace
