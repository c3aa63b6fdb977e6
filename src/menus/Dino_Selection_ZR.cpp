/*
 * Runs the dinosaur selection screen: it browses a ring of models, flies the camera to the one on
 * show and sells those not yet owned. _currentID is the dino on show, checkAnimal carries it over
 * to the next time the screen is enabled, and playerSelectionIndex is the last dino shown as owned
 * or bought, so it can differ from the one on show. Browsing goes through ShowID, which also sets
 * the play and buy controls. Purchases go through buy, which lowers the running scores and then
 * saves ownership and balance together.
 */
#include "menus/Dino_Selection_ZR.h"

#include <string>

#include "menus/MainScript_ZR.h"
#include "menus/shown.h"
#include "menus/selection_stage.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"
#include "state/saved_keys.h"

namespace {

constexpr int kHighestKeyedDino = 11;  // ownership keys exist for dinos 1 to 11

void setText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->text = text;
}

}  // namespace

// Only the selection is reset here; checkAnimal is left alone, so the screen reopens on the dino
// last browsed.
void Dino_Selection_ZR::awake() { playerSelectionIndex = 0; }

void Dino_Selection_ZR::onEnable() {
  auto& store = world().store();
  menus::showChosenCity(world(), toonCity, UrbanCity);
  _currentID = 0;
  setShown(messageBox, false);
  // An index that no longer names a dino (fewer models than when it was set) starts at dino 0.
  if (checkAnimal < 0 || checkAnimal >= static_cast<int>(GOList.size())) checkAnimal = 0;
  cameraMoveTo(checkAnimal);
  setShown(PlayerSelectionPanel, true);
  store.setInt(keys::selectedHorse(0), 0);
  MainScript_ZR::score = store.getInt(keys::kScore);
  setText(scoretext, std::to_string(MainScript_ZR::score));
  world().time().setTimeScale(1);
  // ShowID hides just the model at _currentID, which was reset to 0 above, so any other model left
  // active would stay on stage.
  for (const auto& model : GOList) setShown(model, false);
  ShowID(checkAnimal);
}

void Dino_Selection_ZR::update() {
  // Right browses on and clicks once more; left clicks and browses back. Right is tested first.
  // A panel over the screen keeps the dinosaur on show while it asks; its buttons take the keys.
  if (auto* panel = keysTakenBy.get(); panel && panel->activeInHierarchy()) return;
  engine::Input& input = world().input();
  // The arrows browse here; the menu's focus moves with the other keys only.
  input.claimKey("Left");
  input.claimKey("Right");
  // With both arrows going down in one frame the screen steps on and then back, ending on the same
  // dino.
  if (input.keyDown("Right")) {
    ShowNext();
    playClick();
  }
  if (input.keyDown("Left")) {
    playClick();
    ShowPrevious();
  }
}

void Dino_Selection_ZR::ShowNext() {
  playClick();
  setShown(messageBox, false);
  // With 12 models and dino 11 on show, ShowID gets 12 and wraps to 0, so checkAnimal and the
  // camera take the index from _currentID afterwards, not from the sum.
  ShowID(_currentID + 1);
  checkAnimal = _currentID;
  cameraMoveTo(_currentID);
}

void Dino_Selection_ZR::ShowPrevious() {
  playClick();
  setShown(messageBox, false);
  ShowID(_currentID - 1);
  checkAnimal = _currentID;
  cameraMoveTo(_currentID);
}

void Dino_Selection_ZR::selectUnlockObject() {
  playClick();
  setShown(messageBox, false);
  // Dino 0 is always owned, so going there brings the play buttons back and makes it the
  // selection.
  ShowID(0);
  checkAnimal = 0;
  cameraMoveTo(0);
}

void Dino_Selection_ZR::moveCamera() {
  cameraMoveTo(_currentID);
  checkAnimal = _currentID;
}

void Dino_Selection_ZR::ShowID(int ID) {
  const int count = static_cast<int>(GOList.size());
  if (count == 0) return;
  // Past the last dino comes the first, before the first the last.
  int i = ID >= count ? 0 : ID < 0 ? count - 1 : ID;
  // Hiding comes before showing, so that showing the same dino again leaves it visible. The range
  // test covers a _currentID that the list no longer reaches.
  if (_currentID >= 0 && _currentID < count) setShown(GOList[_currentID], false);
  _currentID = i;
  setShown(GOList[i], true);

  if (i > kHighestKeyedDino) return;
  bool owned = owns(i);
  if (owned) {
    playerSelectionIndex = i;
    setShown(PlayButton, true);
    setShown(PlayBigButton, true);
    setShown(SelectUnlockButton, false);
    setShown(messageBox, false);
    for (const auto& button : BuyButton) setShown(button, false);
    setShown(amountBox, false);
    return;
  }
  // Dino 0 has returned above as owned, so i is 1 to 11 from here on and the i - 1 lookups cannot
  // go negative; dino 4 uses button 3 and price 3.
  setShown(PlayButton, false);
  setShown(PlayBigButton, false);
  setShown(SelectUnlockButton, true);
  // Dinos 1 to 9 have a buy control; 10 and 11 are only ever owned through their keys.
  for (int b = 0; b < static_cast<int>(BuyButton.size()); ++b) setShown(BuyButton[b], b == i - 1 && i <= 9);
  if (i - 1 < static_cast<int>(totalAmount.size())) setText(amountToPurchase, std::to_string(totalAmount[i - 1]));
  setShown(amountBox, true);
}

// Each buy control has its own operation; the argument is ignored, and the method alone fixes
// which dino is bought.
void Dino_Selection_ZR::BuyPlayer(int) { buy(1); }
void Dino_Selection_ZR::BuyPlayer2(int) { buy(2); }
void Dino_Selection_ZR::BuyPlayer3(int) { buy(3); }
void Dino_Selection_ZR::BuyPlayer4(int) { buy(4); }
void Dino_Selection_ZR::BuyPlayer5(int) { buy(5); }
void Dino_Selection_ZR::BuyPlayer6(int) { buy(6); }
void Dino_Selection_ZR::BuyPlayer7(int) { buy(7); }
void Dino_Selection_ZR::BuyPlayer8(int) { buy(8); }
void Dino_Selection_ZR::BuyPlayer9(int) { buy(9); }

int Dino_Selection_ZR::priceOf(int dino) const {
  // The price charged is the one the screen shows: both come from `totalAmount`.
  if (dino < 1 || dino > static_cast<int>(totalAmount.size())) return -1;
  return totalAmount[static_cast<size_t>(dino - 1)];
}

// A balance equal to the price is enough.
bool Dino_Selection_ZR::affords(int dino) {
  int price = priceOf(dino);
  // The -1 for "no price" has to be ruled out first, since a balance of 0 or more would pass the
  // comparison with it.
  return price >= 0 && world().store().getInt(keys::kScore) >= price;
}

bool Dino_Selection_ZR::owns(int dino) {
  return dino == 0 || (dino <= kHighestKeyedDino && world().store().getInt(keys::selectedHorse(dino)) == 1);
}

void Dino_Selection_ZR::buy(int dino) {
  // A dino the table gives no price for is not for sale.
  const int price = priceOf(dino);
  if (price < 0) return;
  auto& store = world().store();
  if (!affords(dino)) {
    setShown(messageBox, true);
    if (dino == 3 || (dino >= 5 && dino <= 8)) debugLog("You do not have score ");
    return;
  }
  playerSelectionIndex = dino;
  setShown(PlayButton, true);
  setShown(PlayBigButton, true);
  setShown(SelectUnlockButton, false);
  setShown(messageBox, false);
  setShown(amountBox, false);
  if (dino - 1 < static_cast<int>(BuyButton.size())) setShown(BuyButton[dino - 1], false);
  if (bool* purchased = Globalscript::purchasedPlayer(dino)) *purchased = true;
  Globalscript::Score -= static_cast<float>(price);
  // affords tested the saved balance, but the amount written back below is this running score, so
  // the two must agree; onEnable loads it from the store. With 5000 in both and a price of 1200,
  // both end at 3800.
  MainScript_ZR::score -= price;
  setText(scoretext, std::to_string(MainScript_ZR::score));
  // Owned and paid for in one commit: a crash leaves both or neither.
  const std::string owned = keys::selectedHorse(dino);
  const engine::IntWrite purchase[] = {{owned, 1}, {keys::kScore, MainScript_ZR::score}};
  store.setInts(purchase);
  static const char* const kPurchasedLines[] = {"Purchased First", "Purchased second", "Purchased Third"};
  // Only the first three dinos have a log line, and this test also keeps dino - 1 inside that
  // array.
  if (dino <= 3) {
    debugLog(kPurchasedLines[dino - 1]);
    debugLog("value is:" + std::to_string(MainScript_ZR::score));
  }
}

// This does not change the scene: it clears the stage and shows Loading, and Onloading makes the
// change as a separate operation.
void Dino_Selection_ZR::ButtonNexLevel() {
  setShown(Loading, true);
  playClick();
  for (const auto& model : GOList) setShown(model, false);
  setShown(scoretext, false);
  setShown(PlayerSelectionPanel, false);
}

// The target is the scene after the active one by index, so it depends on the order of the scene
// list.
void Dino_Selection_ZR::Onloading() { world().loadScene(world().activeSceneIndex() + 1); }

void Dino_Selection_ZR::ButtonBack() {
  playClick();
  world().store().setInt(keys::kDinoMode, 0);
}

void Dino_Selection_ZR::cameraMoveTo(int i) { menus::flyToStand(world(), mCam, pos, rot, i); }

void Dino_Selection_ZR::playClick() {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(buttonSound);
}

namespace {
const engine::Registration<Dino_Selection_ZR> kRegistration([] {
  using D = Dino_Selection_ZR;
  return engine::ClassBuilder<D>("Dino_Selection_ZR")
      .staticField("playerSelectionIndex", &D::playerSelectionIndex)
      .staticField("checkAnimal", &D::checkAnimal)
      .field("toonCity", &D::toonCity)
      .field("UrbanCity", &D::UrbanCity)
      .field("messageBox", &D::messageBox)
      .field("amountToPurchase", &D::amountToPurchase)
      .field("amountBox", &D::amountBox)
      .field("mCam", &D::mCam)
      .field("PlayButton", &D::PlayButton)
      .field("PlayBigButton", &D::PlayBigButton)
      .field("SelectUnlockButton", &D::SelectUnlockButton)
      .field("Loading", &D::Loading)
      .field("PlayerSelectionPanel", &D::PlayerSelectionPanel)
      .field("GOList", &D::GOList)
      .field("BuyButton", &D::BuyButton)
      .field("_currentID", &D::_currentID)
      .field("scoretext", &D::scoretext)
      .op("ShowNext", &D::ShowNext)
      .op("ShowPrevious", &D::ShowPrevious)
      .op("selectUnlockObject", &D::selectUnlockObject)
      .op("moveCamera", &D::moveCamera)
      .op("ShowID", &D::ShowID)
      .op("BuyPlayer", &D::BuyPlayer)
      .op("BuyPlayer2", &D::BuyPlayer2)
      .op("BuyPlayer3", &D::BuyPlayer3)
      .op("BuyPlayer4", &D::BuyPlayer4)
      .op("BuyPlayer5", &D::BuyPlayer5)
      .op("BuyPlayer6", &D::BuyPlayer6)
      .op("BuyPlayer7", &D::BuyPlayer7)
      .op("BuyPlayer8", &D::BuyPlayer8)
      .op("BuyPlayer9", &D::BuyPlayer9)
      .op("ButtonNexLevel", &D::ButtonNexLevel)
      .op("Onloading", &D::Onloading)
      .op("ButtonBack", &D::ButtonBack)
      .build();
});
}  // namespace
