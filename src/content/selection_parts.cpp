/*
 * Builds the controls the selection screens share and, as a separate last step, gives some of them
 * their motion. Makers that take an EntranceMotion put the control on a slot and record the slot
 * there, while makeLoadingPanel leaves recording the panel to its caller. addEntranceMotion then
 * walks the lists once, so it has to run after the screens are filled in: a slot recorded later
 * would stay still.
 */
#include "content/selection_parts.h"

#include "content/ui.h"
#include "menus/ButtonTweening.h"
#include "menus/panelDelay.h"
#include "menus/tweenButtons.h"

namespace content::selection {

using engine::GameObject;
using engine::Vec2;

void addEntranceMotion(const EntranceMotion& motion) {
  for (GameObject* o : motion.slideDown) {
    engine::Vec3 p = o->transform().localPosition();
    // Only y is replaced, so the slot keeps its x and z and already waits at the start height
    // before its first showing.
    o->transform().setLocalPosition({p.x, tweenButtons::kStartY, p.z});
    o->addComponent<tweenButtons>();
  }
  // The arrows come in from beyond their own side of the screen.
  constexpr float kSlideFrom = 240;  // reference pixels
  for (GameObject* o : motion.slideSideways) {
    // The object's name picks the side: "LeftSlot" from makeArrows starts at x -240, and a name
    // without the "Left" prefix, such as "RightSlot", starts at 240. Renaming a slot can flip its
    // direction.
    bool left = o->name.rfind("Left", 0) == 0;
    engine::Vec3 p = o->transform().localPosition();
    o->transform().setLocalPosition({left ? -kSlideFrom : kSlideFrom, p.y, p.z});
    o->addComponent<ButtonTweening>().value = 0;
  }
  for (auto [panel, bar] : motion.timedPanels) {
    auto& delay = panel->addComponent<panelDelay>();
    delay.Bar = bar;
    delay.TimeDelay = motion.timedPanelSeconds;
  }
}

engine::Text& makeTitle(GameObject& parent, std::string text) {
  // Narrow enough to leave the back button and the coin counter clear down to a 4:3 screen.
  return bold(makeLabel(parent, "Title", std::move(text), 44, kTop, {0, -30}, {560, 70}));
}

engine::Button& makeIconButton(GameObject& parent, std::string name, const char* sprite, Vec2 anchor, Vec2 offset,
                               float size, bool round) {
  engine::Button& button = makeButton(parent, std::move(name), "");
  place(button, anchor, offset, {size, size});
  if (round) button.getComponent<engine::Image>()->sprite = kSpriteCircle;
  engine::Image& icon = makeImage(button.gameObject(), "Icon", sprite, {0.15f, 0.1f, 0.05f, 1});
  icon.raycastTarget = false;
  icon.preserveAspect = true;
  // Grows with the button: size 96 gives 19.2 and size 116 gives 23.2.
  stretch(icon.gameObject(), size * 0.2f);
  return button;
}

engine::Button& makeBackButton(GameObject& parent) {
  engine::Button& back = makeIconButton(parent, "BackButton", kSpriteArrowLeft, kTopLeft, {24, -24}, 96);
  back.cancel = true;  // Escape goes back
  return back;
}

engine::Text& makeCoinCounter(GameObject& parent) {
  engine::Image& box = makeImage(parent, "Coins", kSpritePill, kShade);
  box.raycastTarget = false;
  place(box, kTopRight, {-24, -30}, {240, 70});
  engine::Image& coin = makeImage(box.gameObject(), "Coin", kSpriteCoin, kCoinGold);
  coin.raycastTarget = false;
  place(coin, kLeft, {10, 0}, {54, 54});
  engine::Text& number = bold(makeLabel(box.gameObject(), "CoinsText", "0", 36, kRight, {-22, 0}, {160, 60}));
  number.alignment = engine::TextAlign::Right;
  return number;
}

engine::Button& makeBigButton(GameObject& parent, std::string name, std::string label, Vec2 offset,
                              EntranceMotion& motion) {
  // The slot's name is built before `name` is moved into the button below; the other order would
  // read a moved-from string.
  GameObject& slot = makeGroup(parent, name + "Slot");
  motion.slideDown.push_back(&slot);
  engine::Button& button = makeButton(slot, std::move(name), std::move(label));
  place(button, kBottom, offset, {340, 100});
  return button;
}

LoadingPanel makeLoadingPanel(GameObject& parent, std::string name, std::string label) {
  GameObject& panel = makePanel(parent, std::move(name), {0.05f, 0.06f, 0.1f, 0.94f});
  bold(makeLabel(panel, "Text", std::move(label), 56, kCenter, {0, 40}, {800, 90}));
  engine::Image& track = makeImage(panel, "Track", kSpritePill, {1, 1, 1, 0.15f});
  track.raycastTarget = false;
  place(track, kCenter, {0, -60}, {640, 36});
  engine::Image& bar = makeBar(track.gameObject(), "Bar", kGlow, 0);
  bar.sprite = kSpritePill;
  panel.setActive(false);
  return {&panel, &bar};
}

engine::Text& makeMessage(GameObject& parent, std::string name, std::string text) {
  engine::Text& message = makeText(parent, std::move(name), std::move(text), 34);
  message.bold = true;
  message.color = kWarning;
  // The backing sits on the text's own object, so hiding or showing that one object covers both.
  engine::Image& back = message.gameObject().addComponent<engine::Image>();
  back.sprite = kSpritePill;
  back.color = {0, 0, 0, 0.7f};
  back.raycastTarget = false;
  place(message, kBottom, {0, 262}, {560, 64});
  message.gameObject().setActive(false);
  return message;
}

engine::Text& makePriceBox(GameObject& parent, std::string name) {
  engine::Image& box = makeImage(parent, std::move(name), kSpritePill, kShade);
  box.raycastTarget = false;
  // The pill's top, 176 + 70 = 246, is the bottom clearance in kAnimalScreenClear and
  // kPickedScreenClear; change them together or the animal's view may run under it.
  place(box, kBottom, {0, 176}, {300, 70});
  engine::Image& coin = makeImage(box.gameObject(), "Coin", kSpriteCoin, kCoinGold);
  coin.raycastTarget = false;
  place(coin, kLeft, {14, 0}, {52, 52});
  // Shifted 26 right of centre, the label starts at 150 + 26 - 110 = 66, just where the coin ends
  // (14 + 52).
  return bold(makeLabel(box.gameObject(), "Price", "0", 38, kCenter, {26, 0}, {220, 60}));
}

std::pair<engine::Button*, engine::Button*> makeArrows(GameObject& parent, EntranceMotion& motion) {
  GameObject& leftSlot = makeGroup(parent, "LeftSlot");
  GameObject& rightSlot = makeGroup(parent, "RightSlot");
  motion.slideSideways.push_back(&leftSlot);
  motion.slideSideways.push_back(&rightSlot);
  // Each arrow reaches 36 + 116 = 152 pixels in from its edge, which is the side clearance the
  // stage views are framed with.
  engine::Button& left = makeIconButton(leftSlot, "LeftArrow", kSpriteArrowLeft, kLeft, {36, 0}, 116);
  engine::Button& right = makeIconButton(rightSlot, "RightArrow", kSpriteArrowRight, kRight, {-36, 0}, 116);
  return {&left, &right};
}

}  // namespace content::selection
