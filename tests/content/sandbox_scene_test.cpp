#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "animal/DinoController.h"
#include "content/scenes.h"
#include "platform/canvas.h"
#include "platform/collider.h"
#include "platform/physics_world.h"
#include "state/saved_keys.h"
#include "support/test_world.h"

namespace {

TEST(SandboxScene, EachKindDressesTheFilesAnimalWithItsModelAndSizes) {
  for (std::string_view key : {keys::kDinoMode, keys::kGorillaMode, keys::kSnakeMode}) {
    SCOPED_TRACE(std::string(key));
    auto world = testing_support::makeWorld({{"Sandbox", content::buildSandbox}});
    world->addSystem(std::make_unique<engine::PhysicsWorld>());
    world->store().setInt(key, 1);
    world->loadScene(0);
    engine::GameObject* player = world->find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->find("Model"), nullptr);
    auto* controller = player->getComponent<DinoController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Fire.get(), world->find("Templates/FireBreath", true));
    EXPECT_EQ(controller->Hit.get(), player->find("Head"));
    EXPECT_EQ(controller->Controls.get(), world->find("Canvas/Controls"));
    EXPECT_GE(player->getComponent<engine::CapsuleCollider>()->radius(), 0.4f);
    testing_support::run(*world, 30);
    EXPECT_TRUE(controller->m_IsGrounded);
  }
}

TEST(SandboxScene, ABrokenFileIsShownAndLoggedInsteadOfAHalfBuiltYard) {
  auto dir = std::filesystem::temp_directory_path() / "stomptown-sandbox-test";
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "scenes/Sandbox.json") << R"({"version": 1, "objects": [{"name": "Sun", "components": [{"class": "Lamp"}]}]})";
  setenv("STOMPTOWN_ASSETS", dir.c_str(), 1);
  auto world = testing_support::makeWorld({{"Sandbox", content::buildSandbox}});
  world->loadScene(0);
  unsetenv("STOMPTOWN_ASSETS");
  std::filesystem::remove_all(dir);

  const std::string line = (dir / "scenes/Sandbox.json").string() + ": /objects/0/components/0/class: unknown class 'Lamp'";
  EXPECT_TRUE(world->log().contains("scene: " + line));
  EXPECT_EQ(world->find("Sun"), nullptr);
  EXPECT_EQ(world->find("Player"), nullptr);
  engine::GameObject* problem = world->find("Canvas/Problem");
  ASSERT_NE(problem, nullptr);
  EXPECT_NE(problem->getComponent<engine::Text>()->text.find(line), std::string::npos);
  testing_support::run(*world, 2);
}

}  // namespace
