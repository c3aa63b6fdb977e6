#pragma once

#include <string>

// The process-wide game state: static fields only, alive for the whole run and kept across scene
// loads. Each field keeps its value until some component writes it.
class Globalscript {
 public:
  static float Score;            // running score of the level being played; coins when it ends
  static int currentlevel;       // run-wide level counter; nothing depends on it
  static int spawnPonits;        // spawn-point cycle counter, 0..8
  static bool PurchasedPlayer1, PurchasedPlayer2, PurchasedPlayer3, PurchasedPlayer4, PurchasedPlayer5,
      PurchasedPlayer6, PurchasedPlayer7, PurchasedPlayer8, PurchasedPlayer9;  // dinosaurs bought this run
  static int pedestriansCount;   // pedestrians eaten in this level
  static int animalsCount;       // animals eaten in this level
  static int busesCount;         // mission buses destroyed in this level
  static int buildingsCount;     // mission buildings destroyed in this level
  static int totalTarget;        // animals to eat (levels 1-3) or buses to destroy (levels 4-10)
  static int totalTarget1;       // pedestrians to eat (levels 1-3) or buildings to destroy (levels 4-10)
  static int points;             // points bar counter
  static int totalPoints;        // points bar target
  static bool Civilliansound;    // a pedestrian is fleeing the animal
  static bool IsLive;            // unused
  static bool checkMovement;     // the animal is grounded and moving; props react only then

  /// The purchase flag of dinosaur n (1..9); null for any other n.
  static bool* purchasedPlayer(int n);
  /// The points bar text: points, " / ", totalPoints.
  static std::string pointsText();
  /// Puts every field back to its first-use value (a new run, in tests).
  static void resetForNewRun();
};
