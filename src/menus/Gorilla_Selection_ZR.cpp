#include "menus/Gorilla_Selection_ZR.h"

#include <string>

#include "menus/MainScript_ZR.h"
#include "platform/class_info.h"
#include "platform/tween.h"
#include "platform/world.h"
#include "state/saved_keys.h"

int Gorilla_Selection_ZR::playerSelectionIndex = 0;
int Gorilla_Selection_ZR::checkAnimal = 0;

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

void Gorilla_Selection_ZR::onEnable() {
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
  setShownAt(gorillaList, 0, true);
  if (auto* label = gorillaPrize.get(); label && !gorillaCost.empty()) label->text = std::to_string(gorillaCost[0]);

  MainScript_ZR::score = store.getInt(keys::kScore);
  if (auto* label = coinsText.get()) label->text = std::to_string(MainScript_ZR::score);

  // The scene's prices become the saved ones once per device; after that the saved keys rule.
  const int prices = static_cast<int>(gorillaCost.size());
  if (store.getInt(keys::kCheckLocking) == 0)
    for (int i = 0; i < prices; ++i) store.setInt(keys::gorillaPrice(i), gorillaCost[i]);
  for (int i = 0; i < prices; ++i) {
    int saved = store.getInt(keys::gorillaPrice(i));
    if (gorillaCost[i] != saved) gorillaCost[i] = saved;
  }
  store.setInt(keys::kCheckLocking, 1);
  store.setInt(keys::gorillaPrice(index), 0);  // the first gorilla is always owned

  // First view: the gorilla last browsed to. An index that names no gorilla starts at the first.
  index = checkAnimal >= 0 && checkAnimal < count() ? checkAnimal : 0;
  ownershipDisplay(index);
  playerSelectionIndex = index;
  cameraMoveTo(index);
}

void Gorilla_Selection_ZR::ClickLeft() { browse(-1); }
void Gorilla_Selection_ZR::ClickRight() { browse(+1); }

void Gorilla_Selection_ZR::browse(int step) {
  if (count() == 0) return;
  showPriceBox();
  playClick();
  setShown(showMesssage, false);
  debugLog(step < 0 ? "left" : "right");
  setShownAt(gorillaList, index, false);
  index += step;
  if (index < 0) index = count() - 1;
  if (index >= count()) index = 0;
  setShownAt(gorillaList, index, true);
  ownershipDisplay(index);
  checkAnimal = index;
  playerSelectionIndex = index;
  cameraMoveTo(index);
  if (step > 0) debugLog(std::to_string(index));
}

void Gorilla_Selection_ZR::moveCamera(int val) {
  if (val < 0 || val >= count()) return;  // a control for a gorilla the list does not have
  index = val;
  showPriceBox();
  playClick();
  setShown(showMesssage, false);
  debugLog("left");
  setShownAt(gorillaList, val, true);
  ownershipDisplay(val);
  checkAnimal = val;
  playerSelectionIndex = val;
  cameraMoveTo(val);
}

void Gorilla_Selection_ZR::selectUnlockObject() {
  playClick();
  index = 0;
  cameraMoveTo(0);
  setShownAt(Buttons, 0, true);
  setShownAt(Buttons, 3, true);
  setShownAt(Buttons, 1, false);
  setShownAt(Buttons, 2, false);
  showPriceBox();
  setShown(showMesssage, false);
  setShownAt(gorillaList, 0, true);
  checkAnimal = 0;
  playerSelectionIndex = 0;
}

void Gorilla_Selection_ZR::buyButton() {
  playClick();
  if (index < 0 || index >= static_cast<int>(gorillaCost.size())) return;
  auto& store = world().store();
  const std::string key = keys::gorillaPrice(index);
  int price = store.getInt(key, gorillaCost[index]);
  if (MainScript_ZR::score < price) {  // a balance equal to the price is enough
    setShown(showMesssage, true);
    return;
  }
  MainScript_ZR::score -= gorillaCost[index];
  if (auto* label = coinsText.get()) label->text = std::to_string(MainScript_ZR::score);
  store.setInt(keys::kScore, MainScript_ZR::score);
  store.setInt(key, 0);
  setShownAt(Buttons, 0, true);
  setShownAt(Buttons, 3, true);
  setShownAt(Buttons, 1, false);
  setShownAt(Buttons, 2, false);
  gorillaCost[index] = store.getInt(key);
  if (auto* label = gorillaPrize.get()) {
    label->text = "Purchased";
    label->color = engine::Color::green();
  }
  debugLog("purchase" + std::to_string(price));
  debugLog("cash" + std::to_string(MainScript_ZR::score));
  debugLog("Animal: " + std::to_string(store.getInt(key)));
}

void Gorilla_Selection_ZR::SelectButton() {
  for (const auto& model : gorillaList) setShown(model, false);
  setShown(loadingPanel, true);
  playClick();
}

void Gorilla_Selection_ZR::loadScene() { world().loadScene("Level_Selection"); }

void Gorilla_Selection_ZR::Back() {
  playClick();
  world().store().setInt(keys::kGorillaMode, 0);
}

void Gorilla_Selection_ZR::ownershipDisplay(int i) {
  bool owned = world().store().getInt(keys::gorillaPrice(i)) == 0;
  setShownAt(Buttons, 0, owned);
  setShownAt(Buttons, 1, !owned);
  if (owned) setShownAt(Buttons, 2, false);  // a locked gorilla leaves it as it is
  setShownAt(Buttons, 3, owned);
  if (auto* label = gorillaPrize.get(); label && i >= 0 && i < static_cast<int>(gorillaCost.size()))
    label->text = std::to_string(gorillaCost[i]);
}

void Gorilla_Selection_ZR::showPriceBox() {
  if (auto* label = gorillaPrize.get())
    if (auto* box = label->gameObject().parent()) box->setActive(true);
}

void Gorilla_Selection_ZR::cameraMoveTo(int i) {
  auto* tweens = world().system<engine::TweenSystem>();
  engine::GameObject* camera = mCam.get();
  if (!tweens || !camera || i < 0) return;
  if (i < static_cast<int>(pos.size())) tweens->moveLocal(*camera, pos[i], 1.0f, engine::Ease::Linear);
  if (i < static_cast<int>(rot.size()))
    tweens->rotateLocal(*camera, {rot[i].x, rot[i].y, rot[i].z}, 1.0f, engine::Ease::Linear);
}

void Gorilla_Selection_ZR::playClick() {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(buttonSound);
}

namespace {
const engine::Registration<Gorilla_Selection_ZR> kRegistration([] {
  using G = Gorilla_Selection_ZR;
  return engine::ClassBuilder<G>("Gorilla_Selection_ZR")
      .staticField("playerSelectionIndex", &G::playerSelectionIndex)
      .staticField("checkAnimal", &G::checkAnimal)
      .field("toonCity", &G::toonCity)
      .field("UrbanCity", &G::UrbanCity)
      .field("loadingPanel", &G::loadingPanel)
      .field("mCam", &G::mCam)
      .field("showMesssage", &G::showMesssage)
      .field("coinsText", &G::coinsText)
      .field("gorillaPrize", &G::gorillaPrize)
      .field("Buttons", &G::Buttons)
      .field("gorillaList", &G::gorillaList)
      .field("index", &G::index)
      .op("ClickLeft", &G::ClickLeft)
      .op("ClickRight", &G::ClickRight)
      .op("moveCamera", &G::moveCamera)
      .op("selectUnlockObject", &G::selectUnlockObject)
      .op("buyButton", &G::buyButton)
      .op("SelectButton", &G::SelectButton)
      .op("loadScene", &G::loadScene)
      .op("Back", &G::Back)
      .build();
});
}  // namespace
