/*
 * Runs the browse, buy and go-on steps of a priced animal screen for whichever Kind it was given.
 * stock() lends references to the subclass's models, price label and costs, so writes through them
 * land in the screen itself. onEnable must come first: it saves the scene's prices once, then
 * copies the saved keys into costs, which buyButton and SelectButton read later. The Kind's two
 * statics follow index as the player browses, and ownershipDisplay sets the controls and price for
 * the animal on show.
 */
#include "menus/animal_screen.h"

#include "menus/MainScript_ZR.h"
#include "menus/shown.h"
#include "menus/selection_stage.h"
#include "platform/core/world.h"
#include "state/saved_keys.h"

namespace menus {

namespace {

// An index outside the list is ignored, so a scene with fewer than four Buttons causes no
// out-of-range access.
void setShownAt(const std::vector<engine::Ref<engine::GameObject>>& list, int i, bool shown) {
  if (i >= 0 && i < static_cast<int>(list.size())) setShown(list[i], shown);
}

}  // namespace

void AnimalScreen::savePricesOnce(engine::KeyValueStore& store, const Kind& kind, const std::vector<int>& prices) {
  // The flag protects purchases: with prices {0, 500} the first opening saves 500 for animal 1,
  // buying it turns that key to 0, and a later opening finds the flag at 1 and leaves the 0 alone.
  if (store.getInt(kind.pricesSaved) == 0)
    for (size_t i = 0; i < prices.size(); ++i) store.setInt(kind.priceKey(static_cast<int>(i)), prices[i]);
  store.setInt(kind.pricesSaved, 1);
  // Written on every call, so animal 0 is owned even when the scene gives it a price.
  store.setInt(kind.priceKey(0), 0);
}

void AnimalScreen::onEnable() {
  const Stock s = stock();
  auto& store = world().store();
  showChosenCity(world(), toonCity, UrbanCity);
  index = 0;
  kind_->playerSelectionIndex() = 0;
  setShown(showMesssage, false);
  setShownAt(s.models, 0, true);
  if (auto* label = s.price.get(); label && !s.costs.empty()) {
    // Read once, before a purchase can turn the label green; reading it again at a later opening
    // could keep green as the normal colour.
    if (!priceColorKept_) priceColor_ = label->color, priceColorKept_ = true;
    label->text = std::to_string(s.costs[0]);
  }

  MainScript_ZR::score = store.getInt(keys::kScore);
  if (auto* label = coinsText.get()) label->text = std::to_string(MainScript_ZR::score);

  // After the first opening the saved keys rule.
  savePricesOnce(store, *kind_, s.costs);
  // Has to come after savePricesOnce, or the first opening would replace the scene's prices with
  // the 0 of absent keys.
  for (size_t i = 0; i < s.costs.size(); ++i) s.costs[i] = store.getInt(kind_->priceKey(static_cast<int>(i)));

  // First view: the animal last browsed to. An index that names no animal starts at the first.
  const int shown = kind_->checkAnimal();
  index = shown >= 0 && shown < count() ? shown : 0;
  ownershipDisplay(index);
  kind_->playerSelectionIndex() = index;
  cameraMoveTo(index);
  if (kind_->logsIndexOnOpen) debugLog("val" + std::to_string(index));
}

void AnimalScreen::ClickLeft() { browse(-1); }
void AnimalScreen::ClickRight() { browse(+1); }

void AnimalScreen::browse(int step) {
  if (count() == 0) return;
  const Stock s = stock();
  if (kind_->browsingShowsPriceBox) showPriceBox();
  playClick();
  setShown(showMesssage, false);
  debugLog(step < 0 ? "left" : "right");
  setShownAt(s.models, index, false);
  // Wraps round at both ends: with three animals, a step left from 0 gives -1 and lands on 2, and
  // a step right from 2 gives 3 and lands on 0.
  index += step;
  if (index < 0) index = count() - 1;
  if (index >= count()) index = 0;
  setShownAt(s.models, index, true);
  ownershipDisplay(index);
  kind_->checkAnimal() = index;
  kind_->playerSelectionIndex() = index;
  cameraMoveTo(index);
  if (kind_->logsIndexAfterRight && step > 0) debugLog(std::to_string(index));
}

void AnimalScreen::pick(int i) {
  if (i < 0 || i >= count()) return;  // a control for an animal the list does not have
  index = i;
  showPriceBox();
  playClick();
  setShown(showMesssage, false);
  debugLog("left");
  setShownAt(stock().models, i, true);
  ownershipDisplay(i);
  kind_->checkAnimal() = i;
  kind_->playerSelectionIndex() = i;
  cameraMoveTo(i);
}

void AnimalScreen::selectUnlockObject() {
  playClick();
  index = 0;
  cameraMoveTo(0);
  setShownAt(Buttons, 0, true);
  setShownAt(Buttons, 3, true);
  setShownAt(Buttons, 1, false);
  setShownAt(Buttons, 2, false);
  showPriceBox(false);  // the free animal has no price to show
  setShown(showMesssage, false);
  setShownAt(stock().models, 0, true);
  kind_->checkAnimal() = 0;
  kind_->playerSelectionIndex() = 0;
}

void AnimalScreen::buyButton() {
  playClick();
  const Stock s = stock();
  if (index < 0 || index >= static_cast<int>(s.costs.size())) return;
  auto& store = world().store();
  const std::string key = kind_->priceKey(index);
  int price = priceOf(index);
  if (!affords(index)) {
    setShown(showMesssage, true);
    return;
  }
  // costs[index] matches the saved price that affords compared, as onEnable copied it from the
  // key. With 500 coins and a price of 300, 200 remain; an owned animal costs 0, so buying it
  // again takes nothing.
  MainScript_ZR::score -= s.costs[index];
  if (auto* label = coinsText.get()) label->text = std::to_string(MainScript_ZR::score);
  // The animal is saved as owned in the same commit that takes the coins: a crash leaves both
  // or neither.
  const engine::IntWrite purchase[] = {{key, 0}, {keys::kScore, MainScript_ZR::score}};
  store.setInts(purchase);
  setShownAt(Buttons, 0, true);
  setShownAt(Buttons, 3, true);
  setShownAt(Buttons, 1, false);
  setShownAt(Buttons, 2, false);
  // Keeps the table in step with the key, so SelectButton reads 0 and lets the new animal play.
  s.costs[index] = store.getInt(key);
  if (auto* label = s.price.get()) {
    label->text = "Purchased";
    label->color = engine::Color::green();
  }
  debugLog("purchase" + std::to_string(price));
  debugLog("cash" + std::to_string(MainScript_ZR::score));
  debugLog(std::string(kind_->purchaseLine) + std::to_string(store.getInt(key)));
}

int AnimalScreen::priceOf(int i) {
  const Stock s = stock();
  if (i < 0 || i >= static_cast<int>(s.costs.size())) return 0;
  return world().store().getInt(kind_->priceKey(i), s.costs[i]);
}

// A balance equal to the price is enough.
bool AnimalScreen::affords(int i) { return MainScript_ZR::score >= priceOf(i); }

// An absent key also reads 0 and would count as owned, so the answer holds only once
// savePricesOnce has written the keys.
bool AnimalScreen::owns(int i) { return world().store().getInt(kind_->priceKey(i)) == 0; }

void AnimalScreen::SelectButton() {
  const Stock s = stock();
  for (const auto& model : s.models) setShown(model, false);
  // A locked animal on show cannot play: the free one goes instead.
  if (kind_->goesOnWithFreeWhenLocked && index >= 0 && index < static_cast<int>(s.costs.size()) &&
      s.costs[index] > 0) {
    // checkAnimal changes too, so the next opening starts at the free animal, not the locked one.
    index = 0;
    kind_->checkAnimal() = 0;
    kind_->playerSelectionIndex() = 0;
    debugLog(std::to_string(index));
  }
  setShown(loadingPanel, true);
  playClick();
}

void AnimalScreen::loadScene() { world().loadScene("Level_Selection"); }

void AnimalScreen::Back() {
  playClick();
  world().store().setInt(kind_->modeFlag, 0);
}

void AnimalScreen::ownershipDisplay(int i) {
  const Stock s = stock();
  bool owned = owns(i);
  setShownAt(Buttons, 0, owned);
  setShownAt(Buttons, 1, !owned);
  if (owned || kind_->lockedShowsFreeControl) setShownAt(Buttons, 2, !owned);
  setShownAt(Buttons, 3, owned);
  // An owned animal shows no price (its table entry reads 0); a locked one its price, in the
  // label's own colour even after a purchase turned it green.
  showPriceBox(!owned);
  if (auto* label = s.price.get(); label && i >= 0 && i < static_cast<int>(s.costs.size())) {
    label->text = std::to_string(s.costs[i]);
    if (priceColorKept_) label->color = priceColor_;
  }
}

void AnimalScreen::showPriceBox(bool shown) {
  if (auto* label = stock().price.get())
    if (auto* box = label->gameObject().parent()) box->setActive(shown);
}

void AnimalScreen::cameraMoveTo(int i) { flyToStand(world(), mCam, pos, rot, i); }

// Counts models, not prices; the two lists can differ in length, which is why costs has its own
// bounds checks.
int AnimalScreen::count() { return static_cast<int>(stock().models.size()); }

void AnimalScreen::playClick() {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(buttonSound);
}

}  // namespace menus
