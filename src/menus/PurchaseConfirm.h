#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

// Asks before coins go on an animal: a panel with the animal's name, its price and the coins the
// player has, BUY (Enter) and CANCEL (Escape). The purchase itself stays the screen's own: with
// too few coins no question is asked and the screen refuses as it always has; a purchase that
// goes through is celebrated with a banner, a burst of coins and the model hopping on its stand.
class PurchaseConfirm : public engine::Component {
 public:
  /// The animal on show, as the screen prices it.
  struct Offer {
    std::string name;
    int price = 0;
    int coins = 0;            // the balance the screen's rule compares
    bool affordable = false;  // the screen's rule would let the purchase through
    int index = -1;           // the animal on show
  };

  static constexpr float kCelebrationSeconds = 2;  // game seconds the banner and the hop last

  engine::Ref<engine::GameObject> panel;  // the question, hidden until asked
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::GameObject> banner;  // the celebration, hidden until a purchase
  engine::Ref<engine::Text> bannerText;
  std::vector<engine::Ref<engine::GameObject>> sparks;  // coins flung out from the banner
  engine::ClipRef buttonSound;  // click, on this object's audio source
  engine::ClipRef cheer;        // played once when an animal is bought

  std::function<Offer()> offer;                // the animal on show now
  std::function<void()> purchase;              // the screen's own purchase of the animal on show
  std::function<bool(int)> owned;              // animal i is owned
  std::function<engine::GameObject*(int)> model;  // animal i's model on the stage

  void onDisable() override;
  void update() override;

  /// The screen's buy control: the question, or the screen's refusal when the coins fall short.
  void ask();
  /// The panel's BUY: the screen's purchase of the animal asked about, and the celebration.
  void confirm();
  /// The panel's CANCEL: nothing is bought.
  void cancel();

  /// The question is on screen.
  bool asking() const;
  /// Seconds of the celebration still to run; 0 when none runs.
  float celebrating() const { return celebration_; }

 private:
  void celebrate(int index, const std::string& name);
  void stopCelebrating();
  void playClick();

  Offer asked_;                               // what the question is about
  float celebration_ = 0;                     // seconds left
  engine::Ref<engine::GameObject> hopping_;   // the model that hops
  engine::Vec3 rest_;                         // its place on the stand
};
