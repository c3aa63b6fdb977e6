#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/selection_stage.h"
#include "menus/selectionMode.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/object.h"

// What the selection scene's screens share: the objects that move as the screens show, the
// screens' panels and stages, and the controls that every screen is made of.
namespace content::selection {

inline constexpr engine::Color kGlow{1.0f, 0.86f, 0.2f, 1};
inline constexpr engine::Color kWarning{1.0f, 0.35f, 0.3f, 1};

// Objects that take the menus' entrance motion and timed panels. Each slot is a full-size group
// at local (0, 0) holding one control, so that moving the slot moves the control:
//   slideDown      slides down into place each time it is shown (local y from 155 to 0)
//   slideSideways  slides sideways to local x 0, its place, each time it is shown
//   timedPanels    the loading panel fills its bar over the wait and then hides itself
struct EntranceMotion {
  std::vector<engine::GameObject*> slideDown;
  std::vector<engine::GameObject*> slideSideways;
  std::vector<std::pair<engine::GameObject*, engine::Image*>> timedPanels;  // panel, its bar
  float timedPanelSeconds = selectionMode::kLoadingWait;
};

// What an animal screen's controls take of the reference canvas (pixels from its edges): the
// title and the name at the top, the price pill and the buttons at the bottom, the arrows at the
// sides. A screen with a row of picks under the name takes more at the top.
inline constexpr ViewClearance kAnimalScreenClear{160, 246, 152};
inline constexpr ViewClearance kPickedScreenClear{232, 246, 152};

/// Adds the entrance motion and the timed panels to what `motion` lists.
void addEntranceMotion(const EntranceMotion& motion);

/// The panels and stages of the scene, made before any screen is filled in.
struct Screens {
  engine::GameObject* canvas = nullptr;
  engine::GameObject* envPanel = nullptr;
  engine::GameObject* kindPanel = nullptr;
  engine::GameObject* dinoPanel = nullptr;
  engine::GameObject* gorillaPanel = nullptr;
  engine::GameObject* snakePanel = nullptr;
  Stage dinos, gorillas, snakes;
  EntranceMotion motion;
  int levelGrid = 3;  // build index of the level grid
};

/// A full-screen loading panel, hidden, with a label and a bar that starts empty.
struct LoadingPanel {
  engine::GameObject* panel;
  engine::Image* bar;
};

engine::Text& makeTitle(engine::GameObject& parent, std::string text);
/// A button that shows a sprite instead of a label; round when `round`.
engine::Button& makeIconButton(engine::GameObject& parent, std::string name, const char* sprite, engine::Vec2 anchor,
                               engine::Vec2 offset, float size, bool round = true);
engine::Button& makeBackButton(engine::GameObject& parent);
/// The coin balance in the top right corner: a coin and the number. Returns the number's text.
engine::Text& makeCoinCounter(engine::GameObject& parent);
/// A big labelled button at the bottom centre, on a slot that the entrance motion slides down.
engine::Button& makeBigButton(engine::GameObject& parent, std::string name, std::string label, engine::Vec2 offset,
                              EntranceMotion& motion);
LoadingPanel makeLoadingPanel(engine::GameObject& parent, std::string name, std::string label);
/// A message over the bottom controls (hidden); its wording is the screen's.
engine::Text& makeMessage(engine::GameObject& parent, std::string name, std::string text);
/// The price box over the bottom controls: a coin and the price. Returns the price's text; the
/// box is its parent.
engine::Text& makePriceBox(engine::GameObject& parent, std::string name);
/// The browse arrows at the screen's sides, each on a slot that the entrance motion slides in.
std::pair<engine::Button*, engine::Button*> makeArrows(engine::GameObject& parent, EntranceMotion& motion);

/// The animal screens: the dinosaur's with a buy control per dinosaur, the gorilla's and the
/// snake's with prices and one set of ownership controls.
void buildDinoScreen(Screens& s);
void buildGorillaScreen(Screens& s);
void buildSnakeScreen(Screens& s);

}  // namespace content::selection
