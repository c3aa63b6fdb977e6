#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/animal_catalogue.h"
#include "content/animal_setup.h"
#include "content/scenes.h"
#include "menus/Dino_Selection_ZR.h"
#include "menus/Gorilla_Selection_ZR.h"
#include "menus/MainScript_ZR.h"
#include "menus/PurchaseConfirm.h"
#include "menus/Snake_Selection_ZR.h"
#include "platform/audio/audio.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/store/store.h"
#include "platform/core/tween.h"
#include "state/Globalscript.h"
#include "state/menu_values.h"
#include "platform/canvas/canvas_system.h"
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
    // The menus' keys go through the canvas's focus, as in the game.
    world->addSystem(std::make_unique<engine::CanvasSystem>(*world)).setScreenSize(1280, 720);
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
  /// Presses a buy control and, when the screen asks, confirms.
  void buy(const std::string& control) {
    click(control);
    std::string screen = control.substr(0, control.find("/Controls/"));
    if (world->find(screen + "/BuyConfirm")) click(screen + "/BuyConfirm/Box/Buy");
  }
};

TEST_F(SelectionSceneTest, EveryDinosaurCostsTheDisplayedPriceAndNotACoinMore) {
  for (const content::AnimalEntry& dino : content::animalsOf(Kind::Dino)) {
    if (dino.index == 0) continue;
    SCOPED_TRACE(std::string(dino.name));
    const std::string control = "Canvas/DinoPanel/Controls/BuySlot/BuyButton" + std::to_string(dino.index);
    Dino_Selection_ZR::checkAnimal = dino.index;
    world->store().setInt(keys::kScore, dino.price - 1);
    openOn(Kind::Dino);
    auto* screen = world->findObjectOfType<Dino_Selection_ZR>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->amountToPurchase->text, std::to_string(dino.price));
    buy(control);
    EXPECT_EQ(world->store().getInt(keys::selectedHorse(dino.index)), 0);

    world->store().setInt(keys::kScore, dino.price);
    openOn(Kind::Dino);
    buy(control);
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
    const std::string control = "Canvas/DinoPanel/Controls/BuySlot/BuyButton" + std::to_string(dino);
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
      buy(control);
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
  buy("Canvas/GorillaPanel/Controls/BuyButtonSlot/BuyButton");
  auto* gorillas = world->findObjectOfType<Gorilla_Selection_ZR>();
  EXPECT_EQ(gorillas->gorillaPrize->text, "Purchased");
  EXPECT_EQ(gorillas->gorillaPrize->color, engine::Color::green());

  Snake_Selection_ZR::checkAnimal = 2;
  openOn(Kind::Snake);
  buy("Canvas/SnakePanel/Controls/BuyButtonSlot/BuyButton");
  auto* snakes = world->findObjectOfType<Snake_Selection_ZR>();
  EXPECT_EQ(snakes->snakePrize->text, "Purchased");
  EXPECT_EQ(snakes->snakePrize->color, engine::Color::green());
  EXPECT_EQ(world->store().getInt(keys::kScore),
            20000 - content::animalAt(Kind::Gorilla, 2)->price - content::animalAt(Kind::Snake, 2)->price);
}

// A buy control asks before the coins go: the question names the animal, its price and the coins
// in hand; Escape keeps the coins, Enter buys, and the bought model hops on its stand under a
// banner until it is back at rest. While the question shows, the arrows browse nothing.
TEST_F(SelectionSceneTest, APurchaseAsksFirstAndIsCelebratedOnceBought) {
  const content::AnimalEntry& dino = *content::animalAt(Kind::Dino, 1);
  world->store().setInt(keys::kScore, dino.price + 25);
  Dino_Selection_ZR::checkAnimal = 1;
  openOn(Kind::Dino);
  auto* screen = world->findObjectOfType<Dino_Selection_ZR>();
  auto* confirm = world->findObjectOfType<PurchaseConfirm>();
  ASSERT_TRUE(screen && confirm);
  const std::string question = "Canvas/DinoPanel/BuyConfirm";
  auto text = [&](const std::string& path) { return world->find(question + "/Box/" + path)->getComponent<engine::Text>()->text; };
  engine::Input& input = world->input();

  click("Canvas/DinoPanel/Controls/BuySlot/BuyButton1");
  ASSERT_TRUE(confirm->asking());
  EXPECT_EQ(text("Name"), "TRICORN");
  EXPECT_EQ(text("Price"), std::to_string(dino.price));
  EXPECT_EQ(text("Coins"), "YOU HAVE " + std::to_string(dino.price + 25));
  input.tapKey("Right");
  testing_support::run(*world, 1);
  EXPECT_EQ(screen->_currentID, 1) << "the arrows wait for the answer";
  input.tapKey("Escape");
  testing_support::run(*world, 1);
  EXPECT_FALSE(confirm->asking());
  EXPECT_EQ(world->store().getInt(keys::selectedHorse(1)), 0);
  EXPECT_EQ(world->store().getInt(keys::kScore), dino.price + 25);

  click("Canvas/DinoPanel/Controls/BuySlot/BuyButton1");
  input.tapKey("Return");
  testing_support::run(*world, 1);
  EXPECT_FALSE(confirm->asking());
  EXPECT_EQ(world->store().getInt(keys::selectedHorse(1)), 1);
  EXPECT_EQ(world->store().getInt(keys::kScore), 25);
  engine::GameObject* model = world->find("Dinos/Stand1/" + std::string(dino.name));
  engine::GameObject* banner = world->find("Canvas/DinoPanel/Celebration");
  ASSERT_TRUE(model && banner);
  EXPECT_EQ(banner->getComponentInChildren<engine::Text>()->text, "TRICORN IS YOURS!");
  testing_support::runSeconds(*world, 0.2f);
  EXPECT_GT(model->transform().localPosition().y, 0.1f) << "the model hops";
  testing_support::runSeconds(*world, PurchaseConfirm::kCelebrationSeconds);
  EXPECT_EQ(confirm->celebrating(), 0);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_EQ(model->transform().localPosition().y, 0) << "back at rest on its stand";
}

// Too few coins ask nothing: the screen refuses as it always has, with its message.
TEST_F(SelectionSceneTest, TooFewCoinsShowTheMessageWithoutAQuestion) {
  world->store().setInt(keys::kScore, content::animalAt(Kind::Dino, 1)->price - 1);
  Dino_Selection_ZR::checkAnimal = 1;
  openOn(Kind::Dino);
  click("Canvas/DinoPanel/Controls/BuySlot/BuyButton1");
  EXPECT_FALSE(world->findObjectOfType<PurchaseConfirm>()->asking());
  EXPECT_TRUE(world->findObjectOfType<Dino_Selection_ZR>()->messageBox->gameObject().activeSelf());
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
