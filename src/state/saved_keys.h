#pragma once

#include <array>
#include <string>
#include <string_view>

// Every key of the saved progress. No other file spells a key: they all come from here.
namespace keys {

/// The three animal kinds, in the order every in-level component tests them.
enum class Kind { Dino, Gorilla, Snake };

// Coins.
inline constexpr std::string_view kScore = "Score";

// Animal kind, environment and play mode: one flag of each group is 1 once chosen.
inline constexpr std::string_view kDinoMode = "dino_Mode";
inline constexpr std::string_view kGorillaMode = "gorilla_Mode";
inline constexpr std::string_view kSnakeMode = "snake_Mode";
inline constexpr std::string_view kEnv1 = "ENV1";
inline constexpr std::string_view kEnv2 = "ENV2";
inline constexpr std::string_view kFreeMode = "FreeMode";
inline constexpr std::string_view kChallengeMode = "ChallengeMode";

// Level progress, one pair per kind.
inline constexpr std::string_view kLevelLock = "LevelLock";
inline constexpr std::string_view kLevelLockTwo = "LevelLock_Two";
inline constexpr std::string_view kLevelLockThree = "LevelLock_Three";
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
inline constexpr std::string_view kCurrentLevelTwo = "CurrentLevel_Two";
inline constexpr std::string_view kCurrentLevelThree = "CurrentLevel_Three";

// Ownership.
inline constexpr int kDinoOwnershipKeys = 12;  // "SelectedHorse0" ... "SelectedHorse11"
inline constexpr std::string_view kCheckLocking = "checkLocking";          // gorilla prices written
inline constexpr std::string_view kCheckLockingTwo = "checkLocking_Two";  // snake prices written

// Daily reward.
inline constexpr std::string_view kMyDailyReward = "MyDailyReward";  // day of the year of the last claim
inline constexpr std::string_view kDayNo = "dayno";                  // rewards claimed so far

// Settings and notices.
inline constexpr std::string_view kSound = "Sound";  // 0 never set, 1 on, 2 off
inline constexpr std::string_view kPrivacyPolicy = "PrivacyPolicy";
// The advertising-consent answer, also the analytics switch: nothing is recorded unless agreed.
inline constexpr std::string_view kAdsConsent = "AdsConsent";
inline constexpr int kConsentNotAsked = 0, kConsentAgreed = 1, kConsentDeclined = 2;

// Controls remapped in the settings panel, one key per entry of the controls list, in its order:
// the code of the entry's first key, and of its first gamepad control. Absent or 0: the default.
inline constexpr std::array<std::string_view, 12> kKeyBindings = {
    "KeyForward", "KeyBack", "KeyLeft", "KeyRight", "KeySprint", "KeyJump",
    "KeyFire", "KeyUp", "KeyDown", "KeyAttack", "KeyAttack1", "KeyAttack2"};
inline constexpr std::array<std::string_view, 12> kPadBindings = {
    "PadForward", "PadBack", "PadLeft", "PadRight", "PadSprint", "PadJump",
    "PadFire", "PadUp", "PadDown", "PadAttack", "PadAttack1", "PadAttack2"};

// Kept by the game-flow manager and its dialogs; no game component reads them.
inline constexpr std::string_view kBreak = "Break";
inline constexpr std::string_view kRateSeen = "Rate Seen";
inline constexpr std::string_view kInventoryStoredToLoad = "InventoryStoredToLoad";
inline constexpr std::string_view kLevelOpen = "LevelOpen";
inline constexpr std::string_view kCash = "Cash";

// Kept by the window and the follow camera; no rule of play reads them.
inline constexpr std::string_view kCameraView = "CameraView";      // the follow camera's view, 0 to 2
inline constexpr std::string_view kAutoQuality = "AutoQuality";    // quality level the frame rate chose, plus one; 0 none yet

/// "SelectedHorse" followed by the dinosaur's index: 1 when dinosaur n is owned.
std::string selectedHorse(int n);
/// "Animal" followed by the gorilla's index: the price still to pay for it, 0 when owned.
std::string gorillaPrice(int index);
/// "Animal_Snake" followed by the snake's index: the price still to pay for it, 0 when owned.
std::string snakePrice(int index);

/// The kind flag: "dino_Mode", "gorilla_Mode" or "snake_Mode".
std::string_view modeFlag(Kind kind);
/// "LevelLock", "LevelLock_Two" or "LevelLock_Three".
std::string_view levelLock(Kind kind);
/// "CurrentLevel", "CurrentLevel_Two" or "CurrentLevel_Three".
std::string_view currentLevel(Kind kind);

/// The 32 fixed keys of the progress (the per-animal price keys come on top).
const std::array<std::string, 32>& fixedProgressKeys();

}  // namespace keys
