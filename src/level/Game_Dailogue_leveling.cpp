// The per-level set-up of the mission: which target groups and HUD counters a level shows,
// and the targets it writes into the game state.
#include <initializer_list>
#include <string>

#include "level/Game_Dailogue.h"
#include "level/level_kinds.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"

using level::entry;
using level::show;

namespace {

// The widgets a level block shows or hides, by their role.
enum class W { PointsBar, L0, L1, L2, L3, L4, T0, T1, T2, T3, C0, C1 };

struct LevelBlock {
  bool clearPoints;  // levels 1-3 set the points bar target to 0
  std::initializer_list<W> hide;
  std::initializer_list<W> show;
  int totalTarget, totalTarget1;
  bool firstText, secondText;  // which target texts are written
};

// Levels 1 to 10 of challenge mode. targets[0..3] count animals, pedestrians, buses and
// buildings; checkTargets[0] and [1] are the rows of the first and second target; leveling[0]
// and [1] hold one and two buses, [2] and [3] one and two buildings, [4] level 9's bus and two
// buildings.
const LevelBlock kBlocks[10] = {
    {true, {W::C1}, {W::T0, W::C0}, 2, 0, true, false},
    {true, {W::C0}, {W::T1, W::C1}, 0, 2, false, true},
    {true, {}, {W::T0, W::T1, W::C1, W::C0}, 2, 2, true, true},
    {false, {W::PointsBar, W::C1}, {W::L0, W::T2, W::C0}, 1, 0, true, false},
    {false, {W::PointsBar, W::C1}, {W::L1, W::T2, W::C0}, 2, 0, true, false},
    {false, {W::PointsBar, W::C0}, {W::L2, W::T3, W::C1}, 0, 1, false, true},
    {false, {W::PointsBar, W::C0}, {W::L3, W::T3, W::C1}, 0, 2, false, true},
    {false, {W::PointsBar}, {W::L0, W::L2, W::T2, W::T3, W::C1, W::C0}, 1, 1, true, true},
    {false, {W::PointsBar}, {W::L4, W::T2, W::T3, W::C1, W::C0}, 1, 2, true, true},
    {false, {W::PointsBar}, {W::L1, W::L3, W::T2, W::T3, W::C1, W::C0}, 2, 2, true, true},
};

void setText(engine::Text* text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

void Game_Dailogue::dinoLeveling() { setUpLevel(keys::Kind::Dino); }
void Game_Dailogue::gorillaLeveling() { setUpLevel(keys::Kind::Gorilla); }
void Game_Dailogue::snakeLeveling() { setUpLevel(keys::Kind::Snake); }

void Game_Dailogue::setUpLevel(keys::Kind kind) {
  engine::World& w = world();
  auto widget = [&](W role) -> engine::GameObject* {
    switch (role) {
      case W::PointsBar: return pointsBar.get();
      case W::L0: case W::L1: case W::L2: case W::L3: case W::L4:
        return entry(leveling, static_cast<int>(role) - static_cast<int>(W::L0));
      case W::T0: case W::T1: case W::T2: case W::T3:
        return entry(targets, static_cast<int>(role) - static_cast<int>(W::T0));
      case W::C0: return entry(checkTargets, 0);
      case W::C1: return entry(checkTargets, 1);
    }
    return nullptr;
  };
  if (!level::challengeMode(w)) {
    for (engine::GameObject* o : {StaminaBar.get(), levelingBar.get(), infoButton.get(), pointsBar.get(),
                                  entry(leveling, 1), entry(leveling, 3), entry(targets, 2), entry(targets, 3),
                                  entry(checkTargets, 1), entry(checkTargets, 0)})
      show(o, false);
    return;
  }
  int levelNumber = level::currentLevel(w, kind);
  if (levelNumber < 1 || levelNumber > 10) return;
  const LevelBlock& block = kBlocks[levelNumber - 1];
  if (block.clearPoints) Globalscript::totalPoints = 0;
  for (W role : block.hide) show(widget(role), false);
  for (W role : block.show) show(widget(role), true);
  Globalscript::totalTarget = block.totalTarget;
  Globalscript::totalTarget1 = block.totalTarget1;
  if (block.firstText) setText(totalTargetText.get(), std::to_string(block.totalTarget));
  if (block.secondText) setText(totalTarget1Text.get(), std::to_string(block.totalTarget1));
  setText(pointsText.get(), Globalscript::pointsText());
}
