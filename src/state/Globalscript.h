#pragma once

#include <string>

#include "platform/core/run_state.h"

// The values behind Globalscript's statics: one set per run, made with the world (see
// engine::RunState), each with its first-use value.
struct GlobalscriptValues {
  float Score = 0;       // running score of the level being played; coins when it ends
  int currentlevel = 1;  // run-wide level counter; nothing depends on it
  int spawnPonits = 0;   // spawn-point cycle counter, 0..8
  bool PurchasedPlayer1 = false, PurchasedPlayer2 = false, PurchasedPlayer3 = false, PurchasedPlayer4 = false,
       PurchasedPlayer5 = false, PurchasedPlayer6 = false, PurchasedPlayer7 = false, PurchasedPlayer8 = false,
       PurchasedPlayer9 = false;  // dinosaurs bought this run
  int pedestriansCount = 0;       // pedestrians eaten in this level
  int animalsCount = 0;           // animals eaten in this level
  int busesCount = 0;             // mission buses destroyed in this level
  int buildingsCount = 0;         // mission buildings destroyed in this level
  int totalTarget = 0;            // animals to eat (levels 1-3) or buses to destroy (levels 4-10)
  int totalTarget1 = 0;           // pedestrians to eat (levels 1-3) or buildings to destroy (levels 4-10)
  int points = 0;                 // points bar counter
  int totalPoints = 0;            // points bar target
  bool Civilliansound = false;    // a pedestrian is fleeing the animal
  bool IsLive = true;             // unused
  bool checkMovement = false;     // the animal is grounded and moving; props react only then
};

// The run-wide game state: static fields only, kept across scene loads. Each field keeps its value
// until some component writes it.
class Globalscript {
  template <auto Member>
  using Field = engine::RunValue<Member>;
  using V = GlobalscriptValues;

 public:
  static constexpr Field<&V::Score> Score{};
  static constexpr Field<&V::currentlevel> currentlevel{};
  static constexpr Field<&V::spawnPonits> spawnPonits{};
  static constexpr Field<&V::PurchasedPlayer1> PurchasedPlayer1{};
  static constexpr Field<&V::PurchasedPlayer2> PurchasedPlayer2{};
  static constexpr Field<&V::PurchasedPlayer3> PurchasedPlayer3{};
  static constexpr Field<&V::PurchasedPlayer4> PurchasedPlayer4{};
  static constexpr Field<&V::PurchasedPlayer5> PurchasedPlayer5{};
  static constexpr Field<&V::PurchasedPlayer6> PurchasedPlayer6{};
  static constexpr Field<&V::PurchasedPlayer7> PurchasedPlayer7{};
  static constexpr Field<&V::PurchasedPlayer8> PurchasedPlayer8{};
  static constexpr Field<&V::PurchasedPlayer9> PurchasedPlayer9{};
  static constexpr Field<&V::pedestriansCount> pedestriansCount{};
  static constexpr Field<&V::animalsCount> animalsCount{};
  static constexpr Field<&V::busesCount> busesCount{};
  static constexpr Field<&V::buildingsCount> buildingsCount{};
  static constexpr Field<&V::totalTarget> totalTarget{};
  static constexpr Field<&V::totalTarget1> totalTarget1{};
  static constexpr Field<&V::points> points{};
  static constexpr Field<&V::totalPoints> totalPoints{};
  static constexpr Field<&V::Civilliansound> Civilliansound{};
  static constexpr Field<&V::IsLive> IsLive{};
  static constexpr Field<&V::checkMovement> checkMovement{};

  /// The purchase flag of dinosaur n (1..9) in the current run; null for any other n.
  static bool* purchasedPlayer(int n);
  /// The points bar text: points, " / ", totalPoints.
  static std::string pointsText();
};
