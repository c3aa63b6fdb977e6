#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/canvas.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

// The gorilla screen: browse the gorillas on the stage, buy locked ones with coins and go on with
// the one on show. Each gorilla's saved price key holds what is still to pay for it; 0 = owned.
// Its statics tell the level which gorilla plays.
class Gorilla_Selection_ZR : public engine::Component {
 public:
  static int playerSelectionIndex;  // index of the gorilla that plays
  static int checkAnimal;           // index of the gorilla to show first when the screen opens

  engine::Ref<engine::GameObject> toonCity;      // stage backdrop of the first city
  engine::Ref<engine::GameObject> UrbanCity;     // stage backdrop of the second city
  engine::Ref<engine::GameObject> loadingPanel;  // shown when the player goes on
  engine::Ref<engine::GameObject> mCam;          // the stage camera
  std::vector<engine::Vec3> pos;                 // camera stand per gorilla, in the camera parent's space
  std::vector<engine::Quat> rot;                 // camera orientation per gorilla: x, y, z are Euler degrees; w unused
  engine::Ref<engine::Text> showMesssage;        // the not-enough-coins message
  engine::ClipRef buttonSound;                   // click, played through this object's audio source
  engine::Ref<engine::Text> coinsText;           // the coin balance
  engine::Ref<engine::Text> gorillaPrize;        // price of the gorilla on show; its parent is the price box
  std::vector<engine::Ref<engine::GameObject>> Buttons;      // play, buy, back to the free gorilla, second play
  std::vector<engine::Ref<engine::GameObject>> gorillaList;  // one model per gorilla
  int index = 0;                                             // the gorilla on show
  std::vector<int> gorillaCost;  // prices: set by the scene, then taken from the saved price keys

  void onEnable() override;

  void ClickLeft();
  void ClickRight();
  /// Shows gorilla `val`; the scene binds it to one control per gorilla.
  void moveCamera(int val);
  void selectUnlockObject();
  void buyButton();
  void SelectButton();
  void loadScene();
  void Back();

 private:
  void browse(int step);
  void ownershipDisplay(int i);
  void cameraMoveTo(int i);
  void showPriceBox();
  int count() const { return static_cast<int>(gorillaList.size()); }
  void playClick();
};
