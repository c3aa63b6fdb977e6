#include "app/autopilot/goals.h"

#include <algorithm>
#include <string>

#include "animal/DinoController.h"
#include "city/Attack_on_Pedestrians.h"
#include "city/building_collapse.h"
#include "city/missionSuccess.h"
#include "city/missionSuccess1.h"
#include "level/level_kinds.h"
#include "platform/navigation/navigation.h"
#include "platform/store/store.h"
#include "state/Globalscript.h"

namespace app::pilot {

namespace {

// Once out of energy, the animal eats until the bar is this full (a full bar pays five blows).
constexpr float kFedEnergy = 1.0f;
constexpr int kTargetPatience = 60 * 45;  // frames on one target without progress before trying another
constexpr int kForgetFrames = 60 * 60;    // frames before a target given up is tried again

/// The blows a mission target has taken; -1 for anything else.
int hitsOf(const engine::GameObject* target) {
  if (auto* bus = target ? target->getComponent<missionSuccess>() : nullptr) return bus->AttackingHit;
  if (auto* b = target ? target->getComponent<missionSuccess1>() : nullptr) return b->AttackingHit;
  return -1;
}

}  // namespace

void Goals::updateErrand(float energy) {
  if (!(energy > DinoController::kAttackCost)) errand_ = Errand::Feeding;  // the game's own test for a blow
  else if (energy >= kFedEnergy - 1e-4f) errand_ = Errand::Mission;
}

Need Goals::need() const {
  engine::World& w = world_;
  keys::Kind kind = kindFromKeys(w.store());
  if (!level::challengeMode(w)) return Need::Building;
  int lvl = level::currentLevel(w, kind);
  if (lvl >= 1 && lvl <= kLastEatingLevel) {
    EatingMission mission = eatingMission(lvl);
    bool a = mission.animals && Globalscript::animalsCount < Globalscript::totalTarget;
    bool p = mission.people && Globalscript::pedestriansCount < Globalscript::totalTarget1;
    return a && p ? Need::AnyMeal : a ? Need::Animal : p ? Need::Person : Need::Nothing;
  }
  bool buses = Globalscript::busesCount < Globalscript::totalTarget;
  bool buildings = Globalscript::buildingsCount < Globalscript::totalTarget1;
  if (!buses && !buildings) return Need::Nothing;
  // Every blow costs energy, and only a meal brings it back.
  if (errand_ == Errand::Feeding) return Need::AnyMeal;
  return buses ? Need::Bus : Need::Building;
}

engine::GameObject* Goals::pick(Need need, engine::GameObject& animal, Pursuit& pursuit, float energy) {
  if (++givenUpFrames_ > kForgetFrames) {
    givenUp_.clear();
    givenUpFrames_ = 0;
  }
  engine::GameObject* target = pursuit.target.get();
  bool wrongKind = target && (need == Need::Bus ? !target->getComponent<missionSuccess>()
                              : need == Need::Building ? !target->getComponent<missionSuccess1>()
                                                        : target->getComponent<missionSuccess>() ||
                                                              target->getComponent<missionSuccess1>());
  int hits = hitsOf(target);
  bool spent = (target && !target->activeInHierarchy()) || hits >= city::kTargetBlows;
  if (hits > pursuit.hits) pursuit.frames = 0;  // a blow landed: patience starts again
  pursuit.hits = hits;
  // A walker that has been eaten (or any walker, once a nearer one is worth it) is dropped.
  if (!target || wrongKind || spent || ++pursuit.frames > kTargetPatience ||
      (isMeal(need) && world_.time().frameCount() % 30 == 0)) {
    if (target && pursuit.frames > kTargetPatience) giveUp(target);
    engine::GameObject* chosen = choose(need, animal);
    if (chosen != target) pursuit.restart(chosen);
    target = chosen;
  }
  // Nothing left to eat: on with what there is.
  if (!target && errand_ == Errand::Feeding && energy > DinoController::kAttackCost) errand_ = Errand::Mission;
  return target;
}

engine::GameObject* Goals::choose(Need need, engine::GameObject& animal) {
  std::vector<engine::GameObject*> candidates;
  if (need == Need::Bus || need == Need::Building) {
    for (const engine::Ref<engine::GameObject>& entry : need == Need::Bus ? seen_.busTargets() : seen_.buildingTargets()) {
      engine::GameObject* o = entry.get();
      if (!o || !o->activeInHierarchy()) continue;
      if (need == Need::Bus)
        if (auto* bus = o->getComponent<missionSuccess>(); bus && bus->enabled() && bus->AttackingHit < city::kTargetBlows)
          candidates.push_back(o);
      if (need == Need::Building)
        if (auto* b = o->getComponent<missionSuccess1>(); b && b->enabled() && b->AttackingHit < city::kTargetBlows)
          candidates.push_back(o);
    }
  } else {
    // The animal's own lists tell a herd animal's name from a walker's.
    std::set<std::string> animals, people;
    if (auto* eater = animal.getComponent<Attack_on_Pedestrians>()) {
      for (auto& e : eater->animals)
        if (e) animals.insert(e->name);
      for (auto& e : eater->Dinos)
        if (e) animals.insert(e->name);
      for (auto& e : eater->Pedestrians)
        if (e) people.insert(e->name);
    }
    for (std::string_view tag : {"Male", "Female"})
      for (engine::GameObject* o : world_.findAllWithTag(tag)) {
        bool isAnimal = animals.count(o->name) > 0, isPerson = people.count(o->name) > 0;
        if ((need == Need::Animal && isAnimal) || (need == Need::Person && isPerson) ||
            (need == Need::AnyMeal && (isAnimal || isPerson)))
          candidates.push_back(o);
      }
  }
  engine::Vec3 here = animal.transform().position();
  // A walker on a defender's round is left alone while there are others: a catch loses the
  // level. Mission targets there are struck all the same, when the defender is away.
  if (need != Need::Bus && need != Need::Building) {
    std::vector<Guard> all = seen_.guards();
    // A long body eating there would swing its tail round into the round as it turns.
    Body body = bodyOf(animal);
    float zone = seen_.guardZone(animal) + 3 + std::max(0.0f, -body.back - std::max(0.0f, body.front));
    std::vector<engine::GameObject*> clear = candidates;
    std::erase_if(clear, [&](engine::GameObject* o) {
      for (const Guard& g : all)
        if (roundDistance(o->transform().position(), g.round) < zone) return true;
      return false;
    });
    if (!clear.empty()) candidates = std::move(clear);  // else the meal is taken when the defender is away
  }
  if (std::all_of(candidates.begin(), candidates.end(), [&](engine::GameObject* o) { return givenUp_.count(o) > 0; }))
    givenUp_.clear();  // every one was given up: try them all again
  std::erase_if(candidates, [&](engine::GameObject* o) { return givenUp_.count(o) > 0; });
  std::sort(candidates.begin(), candidates.end(), [&](engine::GameObject* a, engine::GameObject* b) {
    return flatDistance(a->transform().position(), here) < flatDistance(b->transform().position(), here);
  });
  auto* nav = world_.system<engine::Navigation>();
  // The nearest few that the navmesh joins to the animal; else the nearest of all.
  for (size_t i = 0; i < candidates.size() && i < 6; ++i) {
    if (!nav || !nav->hasNavMesh()) return candidates[i];
    auto foot = nav->nearestPoint(candidates[i]->transform().position(), 12);
    if (foot && nav->pathExists(here, *foot)) return candidates[i];
  }
  return candidates.empty() ? nullptr : candidates.front();
}

}  // namespace app::pilot
