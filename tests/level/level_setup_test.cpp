// The per-level set-up: mission targets and widgets, the animals' scale, the chosen animal's
// placement, and the minimap markers.
#include <gtest/gtest.h>

#include "level/DisableMap.h"
#include "level/level_kinds.h"
#include "level_rig.h"

namespace {

using level_test::LevelRig;
using level_test::Start;

// One level's expected set-up. The shown and hidden lists name only the objects a case cares
// about, so an object in neither list goes unchecked.
struct SetupCase {
  const char* name;
  Start start;
  float scale;
  int totalTarget, totalTarget1;
  std::vector<const char*> shown, hidden;
};

class LevelSetup : public ::testing::TestWithParam<SetupCase> {};

TEST_P(LevelSetup, ShowsTheLevelsWidgetsWritesItsTargetsAndScalesEveryAnimalOfTheKind) {
  const SetupCase& c = GetParam();
  LevelRig rig(c.start);
  // The 7 differs from every target the set-up writes in these cases (0, 1 or 2), so a set-up that
  // wrote nothing would fail them. It goes in after the rig is built and before the first frame,
  // because the targets are static and could still hold an earlier case's values.
  Globalscript::totalTarget = 7;  // free play keeps whatever was there
  Globalscript::totalTarget1 = 7;
  rig.frames(1);
  const auto& animals = c.start.kind == keys::Kind::Dino      ? rig.dinos
                        : c.start.kind == keys::Kind::Gorilla ? rig.gorillas
                                                              : rig.snakes;
  // The whole list of the kind is measured, not just the chosen animal, so the scale must reach
  // the animals that stay inactive too.
  for (engine::GameObject* a : animals) EXPECT_FLOAT_EQ(a->transform().localScale().x, c.scale) << a->name;
  EXPECT_EQ(Globalscript::totalTarget, c.totalTarget);
  EXPECT_EQ(Globalscript::totalTarget1, c.totalTarget1);
  for (const char* p : c.shown) EXPECT_TRUE(rig.shown(p)) << p;
  for (const char* p : c.hidden) EXPECT_FALSE(rig.shown(p)) << p;
}

// A row is on show only where its target is above 0: DinoLevel2 has targets 0 and 2, so Row1 shows
// and Row0 is hidden, while GorillaLevel9 has 1 and 2 and shows both. Free play and challenge
// level 11 both expect the 7s to survive and both rows to be hidden.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelSetup,
    ::testing::Values(
        SetupCase{"DinoLevel1", {keys::Kind::Dino, 1}, 3, 2, 0, {"UI/Target0", "UI/Row0"}, {"UI/Row1", "UI/Target2"}},
        SetupCase{"DinoLevel2", {keys::Kind::Dino, 2}, 3.5f, 0, 2, {"UI/Target1", "UI/Row1"}, {"UI/Row0"}},
        SetupCase{"GorillaLevel9", {keys::Kind::Gorilla, 9}, 2, 1, 2,
                  {"Groups/Group4", "UI/Target2", "UI/Target3", "UI/Row0", "UI/Row1"},
                  {"UI/pointsBar", "Groups/Group0", "Groups/Group1"}},
        SetupCase{"SnakeLevel3", {keys::Kind::Snake, 3}, 1.8f, 2, 2, {"UI/Target0", "UI/Target1"}, {"Groups/Group0"}},
        SetupCase{"GorillaLevel7", {keys::Kind::Gorilla, 7}, 2, 0, 2, {"Groups/Group3", "UI/Target3", "UI/Row1"},
                  {"UI/Row0", "UI/pointsBar"}},
        SetupCase{"FreePlayDinoLevel7", {keys::Kind::Dino, 7, false}, 5, 7, 7, {},
                  {"UI/StaminaBar", "UI/levelingBar", "UI/infoButton", "UI/pointsBar", "UI/Row0", "UI/Row1",
                   "Groups/Group3", "UI/Target2"}},
        SetupCase{"ChallengeLevel11", {keys::Kind::Dino, 11}, 5, 7, 7, {}, {"UI/Row0", "UI/Row1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelSetupTexts, TargetTextsAndThePointsBarShowTheLevelsNumbers) {
  LevelRig rig({keys::Kind::Dino, 3});
  rig.frames(1);
  EXPECT_EQ(rig.dialogue->totalTargetText->text, "2");
  EXPECT_EQ(rig.dialogue->totalTarget1Text->text, "2");
  EXPECT_EQ(rig.dialogue->pointsText->text, "0 / 0");
}

TEST(AnimalPlacement, TheChosenAnimalStandsOnTheLevelsSpawnPointWithItsAttackAndTheMapFollowsIt) {
  LevelRig rig({keys::Kind::Gorilla, 6, true, 3});
  rig.frames(1);
  engine::GameObject* gorilla = rig.gorillas[3];
  EXPECT_TRUE(gorilla->activeSelf());
  EXPECT_TRUE(rig.shown("Gorillas/Attack3"));
  EXPECT_FALSE(rig.gorillas[0]->activeSelf());
  // Spawn points count from 0, which is why level 6 stands on point 5 here and in the holder's
  // spawnPoint below.
  EXPECT_NEAR(gorilla->transform().position().x, 50, 1e-4);  // spawn point 5, for level 6
  EXPECT_EQ(rig.map->player.get(), gorilla);
  EXPECT_TRUE(rig.shown("UI/StaminaBar"));
  EXPECT_EQ(ScriptHolder_Two::instance.get()->spawnPoint, 5);
}

TEST(AnimalPlacement, AnIndexOutsideTheKindsRangePlacesNoAnimal) {
  // The indices lie on both sides of the range: 10 for snakes and 12 for dinosaurs are too high,
  // -1 is too low. Only the first element spells out std::pair; the other braces take their type
  // from it.
  for (auto [kind, index] : {std::pair{keys::Kind::Snake, 10}, {keys::Kind::Dino, 12}, {keys::Kind::Gorilla, -1}}) {
    LevelRig rig({kind, 2, true, index});
    rig.frames(1);
    // All three lists are searched, so a bad index must not wake an animal of another kind either.
    for (auto* list : {&rig.dinos, &rig.gorillas, &rig.snakes})
      for (engine::GameObject* a : *list) EXPECT_FALSE(a->activeSelf()) << a->name;
    EXPECT_EQ(rig.map->player.get(), nullptr);
  }
}

TEST(AnimalPlacement, OnlyTheChosenKindsRootWakes) {
  LevelRig rig({keys::Kind::Snake, 1});
  rig.frames(1);
  EXPECT_TRUE(rig.shown("Snakes"));
  EXPECT_FALSE(rig.shown("Dinos"));
  EXPECT_FALSE(rig.shown("Gorillas"));
  EXPECT_EQ(Game_Dailogue::instance.get(), rig.dialogue);  // not the in-level controller
}

// The placement shows the stamina bar and the free-play set-up hides it; the bar ends the same
// whichever of the two starts runs first: shown in challenge mode, hidden in free play.
TEST(AnimalPlacement, TheStaminaBarDoesNotDependOnTheOrderOfStarts) {
  for (bool challenge : {true, false})
    for (bool rootsLast : {false, true}) {
      LevelRig rig({keys::Kind::Gorilla, 5, challenge, 1, 1, rootsLast});
      rig.frames(1);
      // Confirms that the placement ran in each of the four combinations; otherwise a hidden bar
      // in free play could simply mean that nothing had tried to show it.
      EXPECT_TRUE(rig.gorillas[1]->activeSelf());
      EXPECT_EQ(rig.shown("UI/StaminaBar"), challenge) << "challenge " << challenge << ", roots last " << rootsLast;
    }
}

// Walkers and the success flow reach the animal through the holder in their own starts, which
// may run before the holder's.
TEST(AnimalPlacement, TheHolderIsRegisteredBeforeAnyStart) {
  for (bool rootsLast : {false, true}) {
    // No frame is run after this, so whatever the checks below find was in place before the
    // holder's start, as started() confirms.
    LevelRig rig({keys::Kind::Dino, 2, true, 4, 1, rootsLast});
    ASSERT_NE(ScriptHolder::instance.get(), nullptr) << "roots last " << rootsLast;
    EXPECT_FALSE(ScriptHolder::instance->started());
    EXPECT_EQ(level::activeAnimal(keys::Kind::Dino), rig.dinos[4]);
  }
}

TEST(DisableMap, MarkersAreOnInFreePlayOffFromChallengeLevel4AndLeftAloneBelow) {
  struct Case {
    bool challenge;
    int level;
    bool markerBefore, markerAfter;
  };
  // Challenge level 3 appears with the marker both on and off, since a single case could not tell
  // a marker left alone from one forced to that state.
  for (Case c : {Case{false, 7, false, true}, Case{true, 4, true, false}, Case{true, 3, true, true},
                 Case{true, 3, false, false}}) {
    LevelRig rig({keys::Kind::Dino, c.level, c.challenge});
    engine::GameObject& bus = rig.world->createObject("Bus");
    auto& marker = bus.addComponent<engine::MinimapMarker>();
    // Set before DisableMap is added, so that the script finds the marker in the state the case
    // asks for.
    marker.setEnabled(c.markerBefore);
    bus.addComponent<DisableMap>();
    rig.frames(1);
    EXPECT_EQ(marker.enabled(), c.markerAfter) << c.challenge << " level " << c.level;
  }
}

}  // namespace
