#include "menus/Snake_Selection_ZR.h"

#include <string>

#include "menus/MainScript_ZR.h"
#include "platform/class_info.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "state/saved_keys.h"

int Snake_Selection_ZR::playerSelectionIndex = 0;
int Snake_Selection_ZR::checkAnimal = 0;

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (auto* o = object.get()) o->setActive(shown);
}

void setShown(const engine::Ref<engine::Text>& label, bool shown) {
  if (auto* t = label.get()) t->gameObject().setActive(shown);
}

void setShownAt(const std::vector<engine::Ref<engine::GameObject>>& list, int i, bool shown) {
  if (i >= 0 && i < static_cast<int>(list.size())) setShown(list[i], shown);
}

}  // namespace

void Snake_Selection_ZR::onEnable() {
  auto& store = world().store();
  if (store.getInt(keys::kEnv1) == 1) {
    setShown(toonCity, true);
    setShown(UrbanCity, false);
  }
  if (store.getInt(keys::kEnv2) == 1) {
    setShown(UrbanCity, true);
    setShown(toonCity, false);
  }
  index = 0;
  playerSelectionIndex = 0;
  setShown(showMesssage, false);
  setShownAt(snakeList, 0, true);
  if (auto* label = snakePrize.get(); label && !snakeCost.empty()) label->text = std::to_string(snakeCost[0]);

  MainScript_ZR::score = store.getInt(keys::kScore);
  if (auto* label = coinsText.get()) label->text = std::to_string(MainScript_ZR::score);

  // The scene's prices become the saved ones once per device; after that the saved keys rule.
  const int prices = static_cast<int>(snakeCost.size());
  if (store.getInt(keys::kCheckLockingTwo) == 0)
    for (int i = 0; i < prices; ++i) store.setInt(keys::snakePrice(i), snakeCost[i]);
  for (int i = 0; i < prices; ++i) {
    int saved = store.getInt(keys::snakePrice(i));
    if (snakeCost[i] != saved) snakeCost[i] = saved;
  }
  store.setInt(keys::kCheckLockingTwo, 1);
  store.setInt(keys::snakePrice(index), 0);  // the first snake is always owned

  // First view: the snake last browsed to. An index that names no snake starts at the first.
  index = checkAnimal >= 0 && checkAnimal < count() ? checkAnimal : 0;
  ownershipDisplay(index);
  playerSelectionIndex = index;
  cameraMoveTo(index);
  debugLog("val" + std::to_string(index));
}

void Snake_Selection_ZR::ClickLeft() { browse(-1); }
void Snake_Selection_ZR::ClickRight() { browse(+1); }

void Snake_Selection_ZR::browse(int step) {
  if (count() == 0) return;
  playClick();
  setShown(showMesssage, false);
  debugLog(step < 0 ? "left" : "right");
  setShownAt(snakeList, index, false);
  index += step;
  if (index < 0) index = count() - 1;
  if (index >= count()) index = 0;
  setShownAt(snakeList, index, true);
  ownershipDisplay(index);
  checkAnimal = index;
  playerSelectionIndex = index;
  cameraMoveTo(index);
}

void Snake_Selection_ZR::selectUnlockObject() {
  playClick();
  index = 0;
  cameraMoveTo(0);
  setShownAt(Buttons, 0, true);
  setShownAt(Buttons, 3, true);
  setShownAt(Buttons, 1, false);
  setShownAt(Buttons, 2, false);
  if (auto* label = snakePrize.get())
    if (auto* box = label->gameObject().parent()) box->setActive(true);
  setShown(showMesssage, false);
  setShownAt(snakeList, 0, true);
  checkAnimal = 0;
  playerSelectionIndex = 0;
}

void Snake_Selection_ZR::buyButton() {
  playClick();
  if (index < 0 || index >= static_cast<int>(snakeCost.size())) return;
  auto& store = world().store();
  const std::string key = keys::snakePrice(index);
  int price = store.getInt(key, snakeCost[index]);
  if (MainScript_ZR::score < price) {  // a balance equal to the price is enough
    setShown(showMesssage, true);
    return;
  }
  MainScript_ZR::score -= snakeCost[index];
  if (auto* label = coinsText.get()) label->text = std::to_string(MainScript_ZR::score);
  store.setInt(keys::kScore, MainScript_ZR::score);
  store.setInt(key, 0);
  setShownAt(Buttons, 0, true);
  setShownAt(Buttons, 3, true);
  setShownAt(Buttons, 1, false);
  setShownAt(Buttons, 2, false);
  snakeCost[index] = store.getInt(key);
  if (auto* label = snakePrize.get()) {
    label->text = "Purchased";
    label->color = engine::Color::green();
  }
  debugLog("purchase" + std::to_string(price));
  debugLog("cash" + std::to_string(MainScript_ZR::score));
  debugLog("Animal_Snake: " + std::to_string(store.getInt(key)));
}

void Snake_Selection_ZR::SelectButton() {
  for (const auto& model : snakeList) setShown(model, false);
  // A locked snake on show cannot play: the free one goes instead.
  if (index >= 0 && index < static_cast<int>(snakeCost.size()) && snakeCost[index] > 0) {
    index = 0;
    checkAnimal = 0;
    playerSelectionIndex = 0;
    debugLog(std::to_string(index));
  }
  setShown(loadingPanel, true);
  playClick();
}

void Snake_Selection_ZR::loadScene() { world().loadScene("Level_Selection"); }

void Snake_Selection_ZR::Back() {
  playClick();
  world().store().setInt(keys::kSnakeMode, 0);
}

void Snake_Selection_ZR::ownershipDisplay(int i) {
  bool owned = world().store().getInt(keys::snakePrice(i)) == 0;
  setShownAt(Buttons, 0, owned);
  setShownAt(Buttons, 1, !owned);
  setShownAt(Buttons, 2, !owned);
  setShownAt(Buttons, 3, owned);
  if (auto* label = snakePrize.get(); label && i >= 0 && i < static_cast<int>(snakeCost.size()))
    label->text = std::to_string(snakeCost[i]);
}

void Snake_Selection_ZR::cameraMoveTo(int i) {
  auto* tweens = world().system<engine::TweenSystem>();
  engine::GameObject* camera = mCam.get();
  if (!tweens || !camera || i < 0) return;
  if (i < static_cast<int>(pos.size())) tweens->moveLocal(*camera, pos[i], 1.0f, engine::Ease::Linear);
  if (i < static_cast<int>(rot.size()))
    tweens->rotateLocal(*camera, {rot[i].x, rot[i].y, rot[i].z}, 1.0f, engine::Ease::Linear);
}

void Snake_Selection_ZR::playClick() {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(buttonSound);
}

namespace {
const engine::Registration<Snake_Selection_ZR> kRegistration([] {
  using S = Snake_Selection_ZR;
  return engine::ClassBuilder<S>("Snake_Selection_ZR")
      .staticField("playerSelectionIndex", &S::playerSelectionIndex)
      .staticField("checkAnimal", &S::checkAnimal)
      .field("toonCity", &S::toonCity)
      .field("UrbanCity", &S::UrbanCity)
      .field("loadingPanel", &S::loadingPanel)
      .field("mCam", &S::mCam)
      .field("showMesssage", &S::showMesssage)
      .field("coinsText", &S::coinsText)
      .field("snakePrize", &S::snakePrize)
      .field("Buttons", &S::Buttons)
      .field("snakeList", &S::snakeList)
      .field("index", &S::index)
      .op("ClickLeft", &S::ClickLeft)
      .op("ClickRight", &S::ClickRight)
      .op("selectUnlockObject", &S::selectUnlockObject)
      .op("buyButton", &S::buyButton)
      .op("SelectButton", &S::SelectButton)
      .op("loadScene", &S::loadScene)
      .op("Back", &S::Back)
      .build();
});
}  // namespace
