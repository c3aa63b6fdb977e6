#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/canvas/canvas.h"
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/store/store.h"

namespace menus {

// A priced animal screen: browse the animals of one kind on the stage, buy locked ones with coins
// and go on with the one on show. Each animal's saved price key holds what is still to pay for
// it; 0 = owned. The gorilla and snake screens (Gorilla_Selection_ZR, Snake_Selection_ZR) behave
// alike and differ only in what their Kind says; each keeps its own statics, its models, price
// label and prices.
class AnimalScreen : public engine::Component {
 public:
  /// What tells one kind's screen from another's.
  struct Kind {
    std::string (*priceKey)(int i);    // saved price key of animal i
    std::string_view pricesSaved;      // saved key: 1 once the scene's prices have been saved
    std::string_view modeFlag;         // saved kind flag that Back clears
    int& (*playerSelectionIndex)();    // the class's static: the animal that plays
    int& (*checkAnimal)();             // the class's static: the animal to show first on opening
    std::string_view purchaseLine;     // debug line after a purchase, followed by the bought key's value
    bool browsingShowsPriceBox;        // a step left or right shows the price box
    bool logsIndexAfterRight;          // a step right logs the new index
    bool logsIndexOnOpen;              // opening logs "val" and the animal on show
    bool lockedShowsFreeControl;       // a locked animal on show shows the control back to the free one
                                       // (otherwise that control is left as it is)
    bool goesOnWithFreeWhenLocked;     // going on with a locked animal on show takes the free one
  };

  engine::Ref<engine::GameObject> toonCity;      // stage backdrop of the first city
  engine::Ref<engine::GameObject> UrbanCity;     // stage backdrop of the second city
  engine::Ref<engine::GameObject> loadingPanel;  // shown when the player goes on
  engine::Ref<engine::GameObject> mCam;          // the stage camera
  std::vector<engine::Vec3> pos;                 // camera stand per animal, in the camera parent's space
  std::vector<engine::Quat> rot;                 // camera orientation per animal: x, y, z are Euler degrees; w unused
  engine::Ref<engine::Text> showMesssage;        // the not-enough-coins message
  engine::ClipRef buttonSound;                   // click, played through this object's audio source
  engine::Ref<engine::Text> coinsText;           // the coin balance
  std::vector<engine::Ref<engine::GameObject>> Buttons;  // play, buy, back to the free animal, second play
  int index = 0;                                         // the animal on show

  /// The scene's prices become the kind's saved price keys once per device, the first time its
  /// screen opens; the first animal is owned from the start.
  static void savePricesOnce(engine::KeyValueStore& store, const Kind& kind, const std::vector<int>& prices);

  void onEnable() override;

  /// What animal i still costs: its saved price key, else the price table's entry.
  int priceOf(int i);
  /// The coins in hand pay for animal i.
  bool affords(int i);
  /// Animal i's price key reads 0.
  bool owns(int i);

  void ClickLeft();
  void ClickRight();
  void selectUnlockObject();
  void buyButton();
  void SelectButton();
  void loadScene();
  void Back();

 protected:
  /// The kind's own fields, under the names its class gives them.
  struct Stock {
    std::vector<engine::Ref<engine::GameObject>>& models;  // one model per animal
    engine::Ref<engine::Text>& price;                      // price of the animal on show; its parent is the price box
    std::vector<int>& costs;  // prices: set by the scene, then taken from the saved price keys
  };

  explicit AnimalScreen(const Kind& kind) : kind_(&kind) {}

  virtual Stock stock() = 0;
  /// Shows animal i straight away, as a control per animal does; an i the list does not have is ignored.
  void pick(int i);

 private:
  void browse(int step);
  void ownershipDisplay(int i);
  void showPriceBox(bool shown = true);
  void cameraMoveTo(int i);
  int count();
  void playClick();

  const Kind* kind_;
  engine::Color priceColor_;     // the price label's colour as the scene made it
  bool priceColorKept_ = false;  // priceColor_ has been read
};

/// A member of the screen as a member of screen class T, for T's class table.
template <class T, class M>
M T::*asScreenMember(M AnimalScreen::*member) {
  return member;
}

/// Adds the screen's shared fields and operations to the class table of screen class T.
template <class T>
void addAnimalScreenMembers(engine::ClassBuilder<T>& b) {
  using A = AnimalScreen;
  b.field("toonCity", asScreenMember<T>(&A::toonCity))
      .field("UrbanCity", asScreenMember<T>(&A::UrbanCity))
      .field("loadingPanel", asScreenMember<T>(&A::loadingPanel))
      .field("mCam", asScreenMember<T>(&A::mCam))
      .field("showMesssage", asScreenMember<T>(&A::showMesssage))
      .field("coinsText", asScreenMember<T>(&A::coinsText))
      .field("Buttons", asScreenMember<T>(&A::Buttons))
      .field("index", asScreenMember<T>(&A::index))
      .op("ClickLeft", asScreenMember<T>(&A::ClickLeft))
      .op("ClickRight", asScreenMember<T>(&A::ClickRight))
      .op("selectUnlockObject", asScreenMember<T>(&A::selectUnlockObject))
      .op("buyButton", asScreenMember<T>(&A::buyButton))
      .op("SelectButton", asScreenMember<T>(&A::SelectButton))
      .op("loadScene", asScreenMember<T>(&A::loadScene))
      .op("Back", asScreenMember<T>(&A::Back));
}

}  // namespace menus
