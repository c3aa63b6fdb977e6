/*
 * Handles what happens when this object runs into a person or an animal: it awards points, plays
 * the effects, counts the victim and throws it away from the player. The running counts are
 * statics in Globalscript, zeroed in start and compared with the level's targets after each catch.
 * Counting therefore has to come before the target check. When a mission's targets are met, the
 * outcome is passed on through a flag in Game_Dailogue.
 */
#include "city/Attack_on_Pedestrians.h"

#include <string>

#include "city/NavMeshMovement.h"
#include "city/city_links.h"
#include "level/Game_Dailogue.h"
#include "platform/graphics/animator.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "state/Globalscript.h"
#include "state/saved_keys.h"

namespace {

// Both refillEnergy and checkTargets walk this list, so a kind left out would get neither energy
// nor a target check.
constexpr keys::Kind kKinds[] = {keys::Kind::Dino, keys::Kind::Gorilla, keys::Kind::Snake};

/// Whether `kind` is being played at `level`.
bool playing(engine::World& world, keys::Kind kind, int level) {
  // Both must hold: a kind whose saved level matches but whose mode flag is not 1 is not the one
  // being played.
  return world.store().getInt(keys::currentLevel(kind)) == level && world.store().getInt(keys::modeFlag(kind)) == 1;
}

using HudText = engine::Ref<engine::Text> Game_Dailogue::*;

// The label is passed as a member pointer, so one helper serves both the animals and the
// pedestrians text.
void refreshCount(HudText field, int count) { city::dialogue::setText(field, std::to_string(count)); }

}  // namespace

// The counts are static and outlive this component, so without the reset a new level would begin
// with the last one's catches. The score is not touched.
void Attack_on_Pedestrians::start() {
  Globalscript::pedestriansCount = 0;
  Globalscript::animalsCount = 0;
  Globalscript::busesCount = 0;
  Globalscript::buildingsCount = 0;
}

void Attack_on_Pedestrians::onCollisionEnter(const engine::Collision& collision) {
  // Animals need one of these two tags as well, because the split between animals and people is
  // made only afterwards, by name.
  if (!city::tagged(collision, "Male") && !city::tagged(collision, "Female")) return;
  engine::GameObject& victim = collision.gameObject();
  Globalscript::Score += 5;
  state::earn(isAnimal(victim.name) ? state::Earning::Animals : state::Earning::People, 5);
  city::showPopup(5);
  city::playSound(&AudioHandler::PlayHelp);
  refillEnergy();
  if (auto* animator = getComponent<engine::Animator>()) animator->setTrigger("Attack");
  if (auto* walker = victim.getComponent<NavMeshMovement>()) walker->startragdoll(transform(), pushForce);
  checkName = victim.name;
  countVictim(checkName);
  // Runs after countVictim so that this catch counts: with a target of 10 and 9 already caught,
  // the mission is met on this collision and not on the next.
  checkTargets();
  pushVictim(victim);
}

bool Attack_on_Pedestrians::isAnimal(const std::string& name) const {
  // The HUD's notices are named after the victims they announce: the herd's and the dinosaurs'
  // lists hold the animals, everyone else eaten is a person.
  for (const auto* list : {&animals, &Dinos})
    for (const auto& entry : *list)
      if (entry && entry->name == name) return true;
  // A name in neither list, or one whose entries are gone, counts as a person.
  return false;
}

// Covers the levels after the last eating level. Up to that level checkTargets raises the bar, so
// one kind never gets both rises from a single catch.
void Attack_on_Pedestrians::refillEnergy() {
  for (keys::Kind kind : kKinds) {
    bool later = world().store().getInt(keys::currentLevel(kind)) > kLastEatingLevel;
    if (later && world().store().getInt(keys::modeFlag(kind)) == 1 && city::dialogue::exists())
      city::dialogue::raiseBar(0.2f);
  }
}

// Finds the notices named exactly like the victim, shows them and adds one to the list's counter
// for each. A victim with no notice still scores but moves no counter.
void Attack_on_Pedestrians::countVictim(const std::string& name) {
  auto count = [&](std::vector<engine::Ref<engine::GameObject>>& list, int& counter, HudText text) {
    for (auto& entry : list) {
      engine::GameObject* shown = entry.get();
      if (!shown || shown->name != name) continue;
      shown->setActive(true);
      counter += 1;
      refreshCount(text, counter);
      // Hides the notices again after a delay of 2. The string must stay the same as the name
      // registered at the end.
      invoke("animalsDisable", 2);
    }
  };
  count(animals, Globalscript::animalsCount, &Game_Dailogue::animalsText);
  count(Pedestrians, Globalscript::pedestriansCount, &Game_Dailogue::pedestriansText);
  // Dinos share the counter and the label of animals, so both lists work towards the same target.
  count(Dinos, Globalscript::animalsCount, &Game_Dailogue::animalsText);
}

void Attack_on_Pedestrians::checkTargets() {
  for (int level = 1; level <= kLastEatingLevel; ++level) {
    for (keys::Kind kind : kKinds) {
      // A kind has one saved level, so it passes here for at most one value of the outer loop.
      if (!playing(world(), kind, level)) continue;
      // Growth is added, not multiplied: from scale 1, 100 catches give 1.1. It comes before the
      // target test, so catches after the mission is met still add to it.
      transform().setLocalScale(transform().localScale() + engine::Vec3{0.001f, 0.001f, 0.001f});
      city::dialogue::raiseBar(level == 3 ? 0.1f : 0.2f);
      // References, so that the capping below writes to the shared counts and not to local copies.
      int& animalsCount = Globalscript::animalsCount;
      int& pedestriansCount = Globalscript::pedestriansCount;
      EatingMission mission = eatingMission(level);
      // A group the mission does not ask for counts as met. If only animals are wanted and
      // totalTarget is 5, five animals are enough whatever the number of pedestrians.
      bool met = (!mission.animals || animalsCount >= Globalscript::totalTarget) &&
                 (!mission.people || pedestriansCount >= Globalscript::totalTarget1);
      if (!met) continue;
      // The counts are held at the targets, so that the HUD never shows more than was asked.
      if (mission.people) {
        pedestriansCount = Globalscript::totalTarget1;
        refreshCount(&Game_Dailogue::pedestriansText, pedestriansCount);
      }
      if (mission.animals) {
        animalsCount = Globalscript::totalTarget;
        refreshCount(&Game_Dailogue::animalsText, animalsCount);
      }
      // This class only ever raises the flag; it does not lower it in start or anywhere else.
      Game_Dailogue::checkTarget = true;
    }
  }
}

// Pushes along this object's own axes, not the victim's, with pushForce as the strength. A victim
// without a rigidbody is left alone.
void Attack_on_Pedestrians::pushVictim(engine::GameObject& victim) {
  auto* body = victim.getComponent<engine::Rigidbody>();
  if (!body) return;
  engine::Vec3 forward = transform().forward() * pushForce;
  engine::Vec3 up = transform().up() * pushForce;
  switch (static_cast<ForceDirection>(forcedirection)) {
    case ForceDirection::Forward: body->addForce(forward); break;
    // Half the lift of the forward push: a pushForce of 100 gives 100 forward and 50 up.
    case ForceDirection::Up_Farward: body->addForce(forward + up / 2); break;
    case ForceDirection::Up: body->addForce(up); break;
    // Any other number set in the scene applies no force and is only logged.
    default: debugLog("Direction :" + std::to_string(forcedirection)); break;
  }
}

// Hides the notices countVictim showed. Entries whose object is gone are skipped.
void Attack_on_Pedestrians::animalsDisable() {
  for (size_t i = 0; i < animals.size(); ++i) {
    if (engine::GameObject* o = animals[i].get()) o->setActive(false);
    // The index comes from animals, so it is checked against the size of each other list before
    // that list is read.
    if (i < Pedestrians.size())
      if (engine::GameObject* o = Pedestrians[i].get()) o->setActive(false);
    if (i < Dinos.size())
      if (engine::GameObject* o = Dinos[i].get()) o->setActive(false);
  }
}

namespace {
// Publishes the settings and notice lists by name, and animalsDisable as well because invoke
// refers to it by a string.
const engine::Registration<Attack_on_Pedestrians> kRegistration([] {
  using A = Attack_on_Pedestrians;
  return engine::ClassBuilder<A>("Attack_on_Pedestrians")
      .field("forcedirection", &A::forcedirection)
      .field("pushForce", &A::pushForce)
      .field("checkName", &A::checkName)
      .field("animals", &A::animals)
      .field("Pedestrians", &A::Pedestrians)
      .field("Dinos", &A::Dinos)
      .op("animalsDisable", &A::animalsDisable)
      .build();
});
}  // namespace
