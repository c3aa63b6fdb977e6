#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

enum class ForceDirection { Forward = 0, Up_Farward = 1, Up = 2 };

/// What an eating level counts towards its mission: level 1 the herd's animals (up to
/// `totalTarget`), level 2 the walkers (up to `totalTarget1`), level 3 both. From the level after
/// `kLastEatingLevel` on, the mission is buses and buildings.
struct EatingMission {
  bool animals = false;
  bool people = false;
};
inline constexpr int kLastEatingLevel = 3;
constexpr EatingMission eatingMission(int level) {
  return {level == 1 || level == 3, level == 2 || level == 3};
}

// On the player's animal: eating the pedestrians and animals it touches. Each meal pays 5, is
// counted by the victim's name, refills the energy bar in later levels and checks the eating
// targets of levels 1 to 3.
class Attack_on_Pedestrians : public engine::Component {
 public:
  int forcedirection = 0;  // a ForceDirection: how an eaten body is pushed
  float pushForce = 0;     // newtons over one physics step; also handed to the walker
  std::string checkName;   // object name of the last victim
  std::vector<engine::Ref<engine::GameObject>> animals;      // display objects of eaten animals
  std::vector<engine::Ref<engine::GameObject>> Pedestrians;  // display objects of eaten pedestrians
  std::vector<engine::Ref<engine::GameObject>> Dinos;        // display objects of eaten dinosaurs

  void start() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  /// Hides the display objects.
  void animalsDisable();

 private:
  void refillEnergy();
  void countVictim(const std::string& name);
  /// Whether the victim of that name is an animal (named in the herd's or the dinosaurs' lists).
  bool isAnimal(const std::string& name) const;
  void checkTargets();
  void pushVictim(engine::GameObject& victim);
};
