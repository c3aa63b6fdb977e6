/*
 * Builds the numbered key names, picks the key that belongs to an animal kind, and lists the fixed
 * progress keys. These strings name saved values, so changing one makes existing progress
 * unreachable under the new name.
 */
#include "state/saved_keys.h"

namespace keys {

std::string selectedHorse(int n) { return "SelectedHorse" + std::to_string(n); }
std::string gorillaPrice(int index) { return "Animal" + std::to_string(index); }
std::string snakePrice(int index) { return "Animal_Snake" + std::to_string(index); }

std::string_view modeFlag(Kind kind) {
  switch (kind) {
    case Kind::Dino: return kDinoMode;
    case Kind::Gorilla: return kGorillaMode;
    case Kind::Snake: return kSnakeMode;
  }
  // Reached only by a value outside the three enumerators, which is treated as Dino. The two
  // functions below do the same.
  return kDinoMode;
}

std::string_view levelLock(Kind kind) {
  switch (kind) {
    case Kind::Dino: return kLevelLock;
    case Kind::Gorilla: return kLevelLockTwo;
    case Kind::Snake: return kLevelLockThree;
  }
  return kLevelLock;
}

std::string_view currentLevel(Kind kind) {
  switch (kind) {
    case Kind::Dino: return kCurrentLevel;
    case Kind::Gorilla: return kCurrentLevelTwo;
    case Kind::Snake: return kCurrentLevelThree;
  }
  return kCurrentLevel;
}

const std::array<std::string, 32>& fixedProgressKeys() {
  // Built once, on the first call; later calls return the same array.
  static const std::array<std::string, 32> all = [] {
    std::array<std::string, 32> out;
    // The three loops write 14 + 12 + 6 = 32 entries, exactly the array's size. Adding a key means
    // raising that size here and in the header, or out[i++] runs past the end.
    size_t i = 0;
    for (std::string_view k : {kScore, kDinoMode, kGorillaMode, kSnakeMode, kEnv1, kEnv2, kFreeMode, kChallengeMode,
                               kLevelLock, kLevelLockTwo, kLevelLockThree, kCurrentLevel, kCurrentLevelTwo,
                               kCurrentLevelThree})
      out[i++] = std::string(k);
    for (int n = 0; n < kDinoOwnershipKeys; ++n) out[i++] = selectedHorse(n);
    for (std::string_view k : {kCheckLocking, kCheckLockingTwo, kMyDailyReward, kDayNo, kSound, kPrivacyPolicy})
      out[i++] = std::string(k);
    return out;
  }();
  return all;
}

}  // namespace keys
