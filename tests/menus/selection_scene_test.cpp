#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/animal_catalogue.h"
#include "content/animal_setup.h"
#include "content/scenes.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/MainScript_ZR.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/store/store.h"
#include "platform/core/tween.h"
#include "state/Globalscript.h"
#include "state/menu_values.h"
#include "state/saved_keys.h"
#include "support/test_world.h"

// The selection scene as built, where a scenario would be clumsy: every price, every camera
// stand, and the colour of the purchased label.
namespace {

using keys::Kind;

struct SelectionSceneTest : ::testing::Test {
  std::unique_ptr<engine::World> world =
      std::make_unique<engine::World>(std::make_unique<engine::MemoryStore>(), content::sceneCatalogue());

  void SetUp() override {
    world->addSystem(std::make_unique<engine::TweenSystem>());
    engine::installAudio(*world, true);
  }

  /// Opens the selection scene on the animal screen of `kind`.
  void openOn(Kind kind) {
    for (Kind k : {Kind::Dino, Kind::Gorilla, Kind::Snake}) world->store().setInt(keys::modeFlag(k), k == kind);
    world->loadScene("Player_Selection_ZR");
    testing_support::run(*world, 1);
  }
  void click(const std::string& path) {
    engine::GameObject* o = world->find(path);
    ASSERT_NE(o, nullptr) << path << " is not shown";
    o->getComponent<engine::Button>()->click();
  }
};

TEST_F(SelectionSceneTest, EveryDinosaurCostsTheDisplayedPriceAndNotACoinMore) {
  for (const content::AnimalEntry& dino : content::animalsOf(Kind::Dino)) {
    if (dino.index == 0) continue;
    SCOPED_TRACE(std::string(dino.name));
    const std::string buy = "Canvas/DinoPanel/Controls/BuySlot/BuyButton" + std::to_string(dino.index);
    Dino_Selection_ZR::checkAnimal = dino.index;
    world->store().setInt(keys::kScore, dino.price - 1);
    openOn(Kind::Dino);
    auto* screen = world->findObjectOfType<Dino_Selection_ZR>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->amountToPurchase->text, std::to_string(dino.price));
    click(buy);
    EXPECT_EQ(world->store().getInt(keys::selectedHorse(dino.index)), 0);

    world->store().setInt(keys::kScore, dino.price);
    openOn(Kind::Dino);
    click(buy);
    EXPECT_EQ(world->store().getInt(keys::selectedHorse(dino.index)), 1);
    EXPECT_EQ(world->store().getInt(keys::kScore), 0);
  }
}

// Whatever the screen's price table holds, a purchase takes exactly the price on the label:
// a table other than the shipped one, so that no price written elsewhere can stand in for it.
TEST_F(SelectionSceneTest, APurchaseChargesThePriceOnTheLabelWhateverTheTableHolds) {
  const std::vector<int> table = {750, 1999, 4321, 8000, 9999, 15000, 17500, 21000, 30000};
  for (int dino = 1; dino <= static_cast<int>(table.size()); ++dino) {
    if (dino >= static_cast<int>(content::animalsOf(Kind::Dino).size())) break;
    SCOPED_TRACE("dino " + std::to_string(dino));
    const int price = table[static_cast<size_t>(dino - 1)];
    const std::string buy = "Canvas/DinoPanel/Controls/BuySlot/BuyButton" + std::to_string(dino);
    Dino_Selection_ZR::checkAnimal = dino;
    struct Attempt {
      int coins;
      bool buys;
    };
    for (Attempt a : {Attempt{price - 1, false}, Attempt{price, true}, Attempt{price + 40, true}}) {
      world->store().setInt(keys::selectedHorse(dino), 0);
      world->store().setInt(keys::kScore, a.coins);
      openOn(Kind::Dino);
      auto* screen = world->findObjectOfType<Dino_Selection_ZR>();
      ASSERT_NE(screen, nullptr);
      screen->totalAmount = table;
      screen->ShowID(dino);
      ASSERT_EQ(screen->amountToPurchase->text, std::to_string(price));
      click(buy);
      EXPECT_EQ(world->store().getInt(keys::selectedHorse(dino)), a.buys ? 1 : 0) << a.coins << " coins";
      EXPECT_EQ(world->store().getInt(keys::kScore), a.buys ? a.coins - price : a.coins) << a.coins << " coins";
      EXPECT_EQ(MainScript_ZR::score, world->store().getInt(keys::kScore));
    }
  }
}

TEST_F(SelectionSceneTest, TheCameraFliesToEachStandAndFacesTheAnimalOnIt) {
  struct Screen {
    Kind kind;
    const char* stage;
  };
  for (const Screen& s :
       {Screen{Kind::Dino, "Dinos"}, Screen{Kind::Gorilla, "Gorillas"}, Screen{Kind::Snake, "Snakes"}}) {
    for (const content::AnimalEntry& animal : content::animalsOf(s.kind)) {
      SCOPED_TRACE(std::string(animal.name));
      state::checkAnimal(s.kind) = animal.index;
      openOn(s.kind);
      testing_support::runSeconds(*world, 1.1f);  // the flight takes one second
      engine::GameObject* camera = world->find(std::string(s.stage) + "/Camera");
      engine::GameObject* model =
          world->find(std::string(s.stage) + "/Stand" + std::to_string(animal.index) + "/" + std::string(animal.name));
      ASSERT_TRUE(camera && model);
      // Each stand's view is framed to its animal: the camera looks at the middle of the model
      // (within 18 degrees: a snake's body runs away from the camera), from outside it and not
      // from across the stage.
      engine::Vec3 lo, hi;
      ASSERT_TRUE(content::modelBounds(*model, lo, hi));
      engine::Vec3 middle = model->transform().localToWorld().transformPoint((lo + hi) / 2);
      engine::Vec3 toAnimal = (middle - camera->transform().position()).normalized();
      EXPECT_GT(engine::dot(toAnimal, camera->transform().forward()), 0.95f) << "the animal is in the middle of the view";
      float distance = (middle - camera->transform().position()).length();
      EXPECT_GT(distance, (hi - lo).length() / 2) << "the camera stands outside the animal";
      EXPECT_LT(distance, 30);
    }
  }
}

TEST_F(SelectionSceneTest, APurchasedGorillaOrSnakeSaysSoInGreen) {
  world->store().setInt(keys::kScore, 20000);
  Gorilla_Selection_ZR::checkAnimal = 2;
  openOn(Kind::Gorilla);
  click("Canvas/GorillaPanel/Controls/BuyButtonSlot/BuyButton");
  auto* gorillas = world->findObjectOfType<Gorilla_Selection_ZR>();
  EXPECT_EQ(gorillas->gorillaPrize->text, "Purchased");
  EXPECT_EQ(gorillas->gorillaPrize->color, engine::Color::green());

  Snake_Selection_ZR::checkAnimal = 2;
  openOn(Kind::Snake);
  click("Canvas/SnakePanel/Controls/BuyButtonSlot/BuyButton");
  auto* snakes = world->findObjectOfType<Snake_Selection_ZR>();
  EXPECT_EQ(snakes->snakePrize->text, "Purchased");
  EXPECT_EQ(snakes->snakePrize->color, engine::Color::green());
  EXPECT_EQ(world->store().getInt(keys::kScore),
            20000 - content::animalAt(Kind::Gorilla, 2)->price - content::animalAt(Kind::Snake, 2)->price);
}

// The price pill shows only for a locked animal: an owned one has nothing to pay (its price table
// entry reads 0), and a price shown after a purchase is no longer green.
TEST_F(SelectionSceneTest, AnOwnedGorillaOrSnakeShowsNoPriceAndALockedOneItsPrice) {
  struct Screen {
    Kind kind;
    const char* box;
  };
  for (Screen s : {Screen{Kind::Gorilla, "Canvas/GorillaPanel/Controls/PriceBox"},
                   Screen{Kind::Snake, "Canvas/SnakePanel/Controls/PriceBox"}}) {
    SCOPED_TRACE(s.box);
    world->store().setInt(keys::kScore, 20000);
    state::checkAnimal(s.kind) = 0;
    openOn(s.kind);
    auto* screen = s.kind == Kind::Gorilla ? static_cast<menus::AnimalScreen*>(world->findObjectOfType<Gorilla_Selection_ZR>())
                                           : world->findObjectOfType<Snake_Selection_ZR>();
    ASSERT_NE(screen, nullptr);
    engine::GameObject* box = world->find(s.box, true);
    ASSERT_NE(box, nullptr);
    engine::Text* price = box->find("Price")->getComponent<engine::Text>();
    const engine::Color plain = price->color;
    EXPECT_FALSE(box->activeSelf()) << "the free animal";
    screen->ClickRight();
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(price->text, std::to_string(content::animalAt(s.kind, 1)->price));
    screen->buyButton();
    EXPECT_TRUE(box->activeSelf()) << "the purchase says so on the pill";
    EXPECT_EQ(price->text, "Purchased");
    screen->ClickRight();
    EXPECT_EQ(price->text, std::to_string(content::animalAt(s.kind, 2)->price));
    EXPECT_EQ(price->color, plain);
    screen->ClickLeft();
    EXPECT_FALSE(box->activeSelf()) << "bought before";
    screen->ClickRight();
    screen->selectUnlockObject();
    EXPECT_FALSE(box->activeSelf()) << "back to the free animal";
  }
}

}  // namespace

namespace {

TEST_F(SelectionSceneTest, TheStandsFloorsMeetWithoutOverlappingSoTheirDepthsNeverFight) {
  openOn(Kind::Dino);
  for (const char* stage : {"Dinos", "Gorillas", "Snakes"}) {
    SCOPED_TRACE(stage);
    engine::GameObject* root = world->find(stage, true);
    ASSERT_NE(root, nullptr);
    struct Floor {
      float minX, maxX, y;
    };
    std::vector<Floor> floors;
    for (engine::GameObject* stand : root->children()) {
      engine::GameObject* plinth = stand->find("Plinth");
      if (!plinth) continue;
      engine::Transform& t = plinth->transform();
      // The paving's slabs lie 1 cm over its joints: a squashed floor would press them together.
      EXPECT_FLOAT_EQ(t.lossyScale().y, 1);
      float half = 5 * t.lossyScale().x;  // the pavement mesh is 10 m across
      floors.push_back({t.position().x - half, t.position().x + half, t.position().y});
    }
    ASSERT_GE(floors.size(), 2u);
    for (size_t i = 1; i < floors.size(); ++i) EXPECT_LE(floors[i - 1].maxX, floors[i].minX + 1e-3f) << "stand " << i;
  }
}

}  // namespace
