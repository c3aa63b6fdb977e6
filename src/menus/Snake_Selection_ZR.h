#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/canvas.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"

// The snake screen: browse the snakes on the stage, buy locked ones with coins and go on with
// the one on show (the free snake when the one on show is locked). Each snake's saved price key
// holds what is still to pay for it; 0 = owned. Its statics tell the level which snake plays.
class Snake_Selection_ZR : public engine::Component {
 public:
  static int playerSelectionIndex;  // index of the snake that plays
  static int checkAnimal;           // index of the snake to show first when the screen opens

  engine::Ref<engine::GameObject> toonCity;      // stage backdrop of the first city
  engine::Ref<engine::GameObject> UrbanCity;     // stage backdrop of the second city
  engine::Ref<engine::GameObject> loadingPanel;  // shown when the player goes on
  engine::Ref<engine::GameObject> mCam;          // the stage camera
  std::vector<engine::Vec3> pos;                 // camera stand per snake, in the camera parent's space
  std::vector<engine::Quat> rot;                 // camera orientation per snake: x, y, z are Euler degrees; w unused
  engine::Ref<engine::Text> showMesssage;        // the not-enough-coins message
  engine::ClipRef buttonSound;                   // click, played through this object's audio source
  engine::Ref<engine::Text> coinsText;           // the coin balance
  engine::Ref<engine::Text> snakePrize;          // price of the snake on show; its parent is the price box
  std::vector<engine::Ref<engine::GameObject>> Buttons;    // play, buy, back to the free snake, second play
  std::vector<engine::Ref<engine::GameObject>> snakeList;  // one model per snake
  int index = 0;                                           // the snake on show
  std::vector<int> snakeCost;  // prices: set by the scene, then taken from the saved price keys

  void onEnable() override;

  void ClickLeft();
  void ClickRight();
  void selectUnlockObject();
  void buyButton();
  void SelectButton();
  void loadScene();
  void Back();

 private:
  void browse(int step);
  void ownershipDisplay(int i);
  void cameraMoveTo(int i);
  int count() const { return static_cast<int>(snakeList.size()); }
  void playClick();
};
