#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/canvas/canvas.h"
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/scene/scenes.h"
#include "platform/store/store.h"

// The level grid of one animal kind: one level card on show at a time, paged left and right
// while a camera flies over the city to the card's viewpoint; starting an open level or free
// mode loads the chosen city's gameplay scene behind a loading panel. The three kinds'
// grids (Level_Selection_Dino_ZR, Level_Selection_Gorrila_ZR, Level_Selection_Snake_ZR) behave
// alike and differ only in the saved keys, the statics and the debug lines of their kind.
class LevelGrid : public engine::Component {
 public:
  /// What tells one kind's grid from another's.
  struct Kind {
    std::string_view levelLock;     // saved key of the highest open level
    std::string_view currentLevel;  // saved key of the level being played
    bool& (*checkFreeMode)();       // the class's static: free mode is open for this kind
    int& (*lastStarted)();          // the class's static: the level last started in this run
    bool writesDebugLines;          // "check..." lines on opening and after playButton
  };

  /// How a level stands in saved progress.
  enum class LevelState { Completed, Open, Locked };
  /// Level n (from 1) against the highest open level `levelLock`: winning the highest open level
  /// is what opens the next, so the levels below it were won; above it they are locked. Level 1
  /// is always open.
  static LevelState stateOf(int n, int levelLock);
  /// The line that says why locked level n cannot start yet.
  static std::string lockedReason(int n, int levelLock);
  static constexpr float kLockedNoteSeconds = 3;  // game seconds the locked level's line stays

  static constexpr int kFirstCityScene = 4;   // build index of the first city's gameplay scene
  static constexpr int kSecondCityScene = 5;  // build index of the second city's gameplay scene

  /// The keys a kind's first visit to its grid writes: level 1 opens (the unlock key) and
  /// becomes the current level, where either key is still unset.
  static void openFirstLevel(engine::KeyValueStore& store, const Kind& kind);
  /// What starting level n writes: the current-level key and the kind's last-started static.
  static void recordStart(engine::KeyValueStore& store, const Kind& kind, int n);

  std::vector<engine::Ref<engine::GameObject>> levelsContent;  // card i is level i + 1; first child: lock badge
  int index = 0;                                               // the card on show, from 0
  std::vector<engine::Ref<engine::GameObject>> Buttons;        // 0, 1: open level; 2, 3: locked level
  engine::Ref<engine::GameObject> mCam;                        // the selection camera
  std::vector<engine::Vec3> pos;                               // camera position per card, in the camera parent's space
  std::vector<engine::Quat> rot;                // per card: x, y, z are Euler angles in degrees; w is unused
  engine::Ref<engine::GameObject> freemode;     // free-mode control; first child: its lock badge
  engine::Ref<engine::GameObject> showMessage;  // shown when free mode is chosen while locked
  engine::Ref<engine::GameObject> loadingPannel;
  engine::Ref<engine::Image> filling;       // loading bar on the loading panel
  std::shared_ptr<engine::AsyncLoad> asyn;  // the load in progress
  bool pressed = false;                     // a level start is under way; never cleared
  engine::Ref<engine::Text> scoretext;      // the coin balance
  engine::ClipRef buttonSound;              // click of level start and back
  engine::ClipRef buttonSound1;             // click of paging and of the jump to the highest open level
  engine::Ref<engine::GameObject> lockedNote;  // shown a while when a locked level is pressed
  engine::Ref<engine::Text> lockedText;        // on lockedNote: why that level is locked

  /// The opening: free-mode lock, the card to show, the coins, first-time keys, lock badges, camera.
  void awake() override;

  void ClickLeft();
  void ClickRight();
  /// Starts the level of the card on show.
  void playButton();
  /// Starts level n (1-based) if it is open and no start is under way.
  void Levels(int n);
  /// Jumps to the card of the highest open level.
  void unlockSelectButton();
  void freeMode();
  void ChallengeMode();
  /// Back to the selection scene (the previous build index), at once.
  void ButtonBack();
  /// Has no effect of its own: the scene wires what its control does.
  void Mode_Back();
  /// Flies the camera to the viewpoint of the card on show.
  void cameraMove();
  /// Loads the first city's gameplay scene behind the loading panel.
  void LoadScene();
  /// Loads the second city's gameplay scene behind the loading panel.
  void LoadScene1();
  /// Hides the locked level's line.
  void hideLockedNote();
  /// How level n stands now.
  LevelState levelState(int n) const;

 protected:
  explicit LevelGrid(const Kind& kind) : kind_(&kind) {}

 private:
  int levelLock() const;
  void page(int step);
  void showCard(int card, bool shown);
  void showControls(bool open);
  void click(const engine::ClipRef& clip);
  void startCityLoads();
  void sayLocked(int n);
  engine::Routine loading(int buildIndex);

  const Kind* kind_;
};

/// A member of the grid as a member of grid class T, for T's class table.
template <class T, class M>
M T::*asGridMember(M LevelGrid::*member) {
  return member;
}

/// Adds the grid's fields and operations to the class table of grid class T.
template <class T>
void addLevelGridMembers(engine::ClassBuilder<T>& b) {
  using G = LevelGrid;
  b.field("levelsContent", asGridMember<T>(&G::levelsContent))
      .field("index", asGridMember<T>(&G::index))
      .field("Buttons", asGridMember<T>(&G::Buttons))
      .field("mCam", asGridMember<T>(&G::mCam))
      .field("freemode", asGridMember<T>(&G::freemode))
      .field("showMessage", asGridMember<T>(&G::showMessage))
      .field("loadingPannel", asGridMember<T>(&G::loadingPannel))
      .field("filling", asGridMember<T>(&G::filling))
      .field("pressed", asGridMember<T>(&G::pressed))
      .field("scoretext", asGridMember<T>(&G::scoretext))
      .op("ClickLeft", asGridMember<T>(&G::ClickLeft))
      .op("ClickRight", asGridMember<T>(&G::ClickRight))
      .op("playButton", asGridMember<T>(&G::playButton))
      .op("Levels", asGridMember<T>(&G::Levels))
      .op("unlockSelectButton", asGridMember<T>(&G::unlockSelectButton))
      .op("freeMode", asGridMember<T>(&G::freeMode))
      .op("ChallengeMode", asGridMember<T>(&G::ChallengeMode))
      .op("ButtonBack", asGridMember<T>(&G::ButtonBack))
      .op("Mode_Back", asGridMember<T>(&G::Mode_Back))
      .op("cameraMove", asGridMember<T>(&G::cameraMove))
      .op("LoadScene", asGridMember<T>(&G::LoadScene))
      .op("LoadScene1", asGridMember<T>(&G::LoadScene1))
      .op("hideLockedNote", asGridMember<T>(&G::hideLockedNote))
      .field("lockedNote", asGridMember<T>(&G::lockedNote))
      .field("lockedText", asGridMember<T>(&G::lockedText));
}
