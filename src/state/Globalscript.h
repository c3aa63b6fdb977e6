#pragma once

#include <string>

#include "platform/core/run_state.h"

// The values behind Globalscript's statics: one set per run, made with the world (see
// engine::RunState), each with its first-use value.
struct GlobalscriptValues {
  float Score = 0;
  int currentlevel = 1;
  int spawnPonits = 0;
  bool PurchasedPlayer1 = false, PurchasedPlayer2 = false, PurchasedPlayer3 = false, PurchasedPlayer4 = false,
       PurchasedPlayer5 = false, PurchasedPlayer6 = false, PurchasedPlayer7 = false, PurchasedPlayer8 = false,
       PurchasedPlayer9 = false;
  int pedestriansCount = 0;
  int animalsCount = 0;
  int busesCount = 0;
  int buildingsCount = 0;
  int totalTarget = 0;
  int totalTarget1 = 0;
  int points = 0;
  int totalPoints = 0;
  bool Civilliansound = false;
  bool IsLive = true;
  bool checkMovement = false;
};

// The run-wide game state: static fields only, kept across scene loads. Each field keeps its value
// until some component writes it.
class Globalscript {
  template <auto Member>
  using Field = engine::RunValue<Member>;
  using V = GlobalscriptValues;

 public:
  static constexpr Field<&V::Score> Score{};                        // running score of the level being played; coins when it ends
  static constexpr Field<&V::currentlevel> currentlevel{};          // run-wide level counter; nothing depends on it
  static constexpr Field<&V::spawnPonits> spawnPonits{};            // spawn-point cycle counter, 0..8
  static constexpr Field<&V::PurchasedPlayer1> PurchasedPlayer1{};  // dinosaurs 1..9 bought this run
  static constexpr Field<&V::PurchasedPlayer2> PurchasedPlayer2{};
  static constexpr Field<&V::PurchasedPlayer3> PurchasedPlayer3{};
  static constexpr Field<&V::PurchasedPlayer4> PurchasedPlayer4{};
  static constexpr Field<&V::PurchasedPlayer5> PurchasedPlayer5{};
  static constexpr Field<&V::PurchasedPlayer6> PurchasedPlayer6{};
  static constexpr Field<&V::PurchasedPlayer7> PurchasedPlayer7{};
  static constexpr Field<&V::PurchasedPlayer8> PurchasedPlayer8{};
  static constexpr Field<&V::PurchasedPlayer9> PurchasedPlayer9{};
  static constexpr Field<&V::pedestriansCount> pedestriansCount{};  // pedestrians eaten in this level
  static constexpr Field<&V::animalsCount> animalsCount{};          // animals eaten in this level
  static constexpr Field<&V::busesCount> busesCount{};              // mission buses destroyed in this level
  static constexpr Field<&V::buildingsCount> buildingsCount{};      // mission buildings destroyed in this level
  static constexpr Field<&V::totalTarget> totalTarget{};    // animals to eat (levels 1-3) or buses to destroy (levels 4-10)
  static constexpr Field<&V::totalTarget1> totalTarget1{};  // pedestrians to eat (levels 1-3) or buildings to destroy (levels 4-10)
  static constexpr Field<&V::points> points{};              // points bar counter
  static constexpr Field<&V::totalPoints> totalPoints{};    // points bar target
  static constexpr Field<&V::Civilliansound> Civilliansound{};  // a pedestrian is fleeing the animal
  static constexpr Field<&V::IsLive> IsLive{};                  // unused
  static constexpr Field<&V::checkMovement> checkMovement{};    // the animal is grounded and moving; props react only then

  /// The purchase flag of dinosaur n (1..9) in the current run; null for any other n.
  static bool* purchasedPlayer(int n);
  /// The points bar text: points, " / ", totalPoints.
  static std::string pointsText();
};
