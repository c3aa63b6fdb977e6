#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/run_state.h"
#include "state/menu_values.h"

// The dinosaur screen: browse the dinosaurs on the stage, buy locked ones with coins and take an
// owned one into play. Its statics tell the level which dinosaur plays.
class Dino_Selection_ZR : public engine::Component {
 public:
  // index of the dino that plays
  static constexpr engine::RunValue<&MenuValues::dinoPlayerSelectionIndex> playerSelectionIndex{};
  // index of the dino to show first when the screen opens
  static constexpr engine::RunValue<&MenuValues::dinoCheckAnimal> checkAnimal{};

  engine::Ref<engine::GameObject> toonCity;    // stage backdrop of the first city
  engine::Ref<engine::GameObject> UrbanCity;   // stage backdrop of the second city
  engine::Ref<engine::Text> messageBox;        // the not-enough-coins message
  engine::Ref<engine::Text> amountToPurchase;  // price of the locked dino on show
  std::vector<int> totalAmount;                // prices shown and charged: element i-1 for dino i
  engine::Ref<engine::GameObject> amountBox;   // box around the price, shown for a locked dino
  engine::Ref<engine::GameObject> mCam;        // the stage camera
  std::vector<engine::Vec3> pos;               // camera stand per dino, in the camera parent's space
  std::vector<engine::Quat> rot;               // camera orientation per dino: x, y, z are Euler degrees; w unused
  engine::ClipRef buttonSound;                 // click, played through this object's audio source
  engine::Ref<engine::GameObject> PlayButton;
  engine::Ref<engine::GameObject> PlayBigButton;
  engine::Ref<engine::GameObject> SelectUnlockButton;  // back to dino 0, shown while a locked dino is on show
  engine::Ref<engine::GameObject> Loading;             // shown when the player goes on
  engine::Ref<engine::GameObject> PlayerSelectionPanel;
  std::vector<engine::Ref<engine::GameObject>> GOList;     // one model per dino
  std::vector<engine::Ref<engine::GameObject>> BuyButton;  // buy controls of dinos 1 to 9
  int _currentID = 0;                                      // the dino on show
  engine::Ref<engine::Text> scoretext;                     // the coin balance
  engine::Ref<engine::GameObject> keysTakenBy;  // a panel over the screen; while it shows, the arrow keys browse nothing

  void awake() override;
  void onEnable() override;
  void update() override;

  void ShowNext();
  void ShowPrevious();
  void selectUnlockObject();
  void moveCamera();
  /// Shows the dino at `ID`, wrapping past either end, and the controls its ownership calls for.
  void ShowID(int ID);

  // Buy dino 1 ... 9 with coins. The argument comes from the control and does not matter.
  void BuyPlayer(int);
  void BuyPlayer2(int);
  void BuyPlayer3(int);
  void BuyPlayer4(int);
  void BuyPlayer5(int);
  void BuyPlayer6(int);
  void BuyPlayer7(int);
  void BuyPlayer8(int);
  void BuyPlayer9(int);

  /// The price charged for dino `dino` (1 to 9 where the table has them), or -1 when it is not
  /// for sale.
  int priceOf(int dino) const;
  /// The saved coins pay for dino `dino`.
  bool affords(int dino);
  /// Dino `dino` is owned: the first always, the others by their keys.
  bool owns(int dino);

  void ButtonNexLevel();
  void Onloading();
  void ButtonBack();

 private:
  void buy(int dino);
  void cameraMoveTo(int i);
  void playClick();
};
