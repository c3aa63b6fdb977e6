/*
 * Picks the mission statement from the level and the mode and puts it on the panel, with the
 * controls hidden until startMission swaps the two. Start writes the statement whole; the
 * StartMissionMessage overloads type a text through routines instead. Both routines share the
 * index `l` and the flag `isMissionTyping`, which is true once a text is complete and ends their
 * loops.
 */
#include "level/StatementHandler.h"

#include <algorithm>

#include "level/level_kinds.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"

namespace {
constexpr float kTypingStep = 0.1f;  // seconds per character

// Indexed by level - 1, so the order must follow the level numbers.
const char* const kStatements[10] = {
    "EAT 2 ANIMALS.",
    "EAT 2 PEOPLE.",
    "EAT 2 PEOPLE AND ANIMALS.",
    "FIND AND DESTROY THE RADIATION SIGNAL BUS.",
    "FIND AND DESTROY ANOTHER 2 RADIATION SIGNAL BUSES.",
    "FIND AND DESTROY RADIATION SIGNAL BUILDING.",
    "FIND AND DESTROY ANOTHER 2 RADIATION SIGNAL BUILDINGS.",
    "DESTROY 1 RADIATION SIGNAL BUILDING AND 1 RADIATION SIGNAL BUS.",
    "DESTROY 2 RADIATION SIGNAL BUILDINGS AND 1 RADIATION SIGNAL BUS.",
    "DESTROY 2 RADIATION SIGNAL BUILDINGS AND 2 RADIATION SIGNAL BUSES.",
};
constexpr const char* kFreePlay = "Go and Destroy the City.";
}  // namespace

std::string StatementHandler::statementFor(int level, bool challenge) {
  if (!challenge) return kFreePlay;
  // Level 1 reads entry 0 and level 10 entry 9; the test keeps other numbers from reading outside
  // the array.
  return level >= 1 && level <= 10 ? kStatements[level - 1] : "";
}

void StatementHandler::awake() {
  level::show(statementPanel.get(), true);
  level::show(controls.get(), false);
}

void StatementHandler::start() {
  engine::World& w = world();
  for (keys::Kind kind : level::kKinds) {
    if (!level::kindOn(w, kind)) continue;
    mission1 = statementFor(level::currentLevel(w, kind), level::challengeMode(w));
    showWhole(mission1);
  }
}

void StatementHandler::showWhole(const std::string& str) {
  // The panel opens with the statement already written: the player reads it and starts at once,
  // and the typing state ends where a finished typing routine leaves it.
  stopAllRoutines();
  if (missionTextMesh) {
    missionTextMesh->gameObject().setActive(true);
    // The statement is appended, so text already in the mesh stays in front of it.
    missionTextMesh->text += mission1.substr(0, std::min(str.size(), mission1.size()));
  }
  // Leaves the index past the last character: a typing routine started later with a text of this
  // length or shorter adds nothing and finishes at its first due step.
  l = static_cast<int>(str.size());
  isMissionTyping = true;
  invoke("DeActiveUIlable", 2);
}

void StatementHandler::startMission() {
  // The routines have to stop before the flag is cleared below, since a typing loop runs for as
  // long as the flag is false.
  stopAllRoutines();
  level::show(statementPanel.get(), false);
  isMissionTyping = false;
  level::show(controls.get(), true);
}

void StatementHandler::message() {
  engine::World& w = world();
  for (keys::Kind kind : level::kKinds)
    if (level::kindOn(w, kind) && missionMessageTextMesh)
      missionMessageTextMesh->text = statementFor(level::currentLevel(w, kind), level::challengeMode(w));
}

void StatementHandler::StartMissionMessage(float showtime, const std::string& str) {
  // Two routines at once would both advance `l` and mix their characters in one text.
  stopAllRoutines();
  if (missionTextMesh) missionTextMesh->gameObject().setActive(true);
  // Cleared before the routine starts, or its loop would end without typing anything.
  isMissionTyping = false;
  startRoutine(typing(showtime, str));
}

void StatementHandler::StartMissionMessage() {
  if (missionTextMesh) missionTextMesh->gameObject().setActive(true);
  isMissionTyping = false;
  startRoutine(typingSecond());
}

namespace {
// Float sums of the step fall a hair short of its multiples; a character due within this many
// seconds of now is typed now.
constexpr double kDueSlack = 1e-6;
}  // namespace

// `str` is taken by value so that the suspended routine keeps its own copy; a reference could
// outlast the caller's string.
engine::Routine StatementHandler::typing(float showtime, std::string str) {
  // One character each `showtime` seconds counted from the start, however the frames fall. The
  // length comes from `str`, the characters from `mission1`: the start step passes the same text.
  double due = world().time().time() + showtime;
  while (!isMissionTyping) {
    co_await engine::NextFrame{};
    // Catches up after a long frame: at 0.1 seconds per character, a first frame of 0.35 seconds
    // types the characters due at 0.1, 0.2 and 0.3 and leaves the one due at 0.4 for later.
    while (!isMissionTyping && world().time().time() + kDueSlack >= due) {
      due += showtime;
      // The end is found one step after the last character, so a text of 5 characters typed from
      // index 0 finishes on the sixth step.
      if (l >= static_cast<int>(str.size())) {
        isMissionTyping = true;
        invoke("DeActiveUIlable", 2);
      } else {
        if (missionTextMesh && l < static_cast<int>(mission1.size())) missionTextMesh->text += mission1[l];
        ++l;
      }
    }
  }
}

engine::Routine StatementHandler::typingSecond() {
  double due = world().time().time() + kTypingStep;
  while (!isMissionTyping) {
    co_await engine::NextFrame{};
    while (!isMissionTyping && world().time().time() + kDueSlack >= due) {
      due += kTypingStep;
      // Here both the length and the characters come from `mission2`, read afresh at each step, so
      // a change to it while typing takes effect.
      if (l >= static_cast<int>(mission2.size())) {
        isMissionTyping = true;
        invoke("DeActiveUIlable", 5);
      } else {
        if (missionTextMesh) missionTextMesh->text += mission2[l];
        ++l;
      }
    }
  }
}

namespace {
const engine::Registration<StatementHandler> kRegistration([] {
  using S = StatementHandler;
  // The cast on StartMissionMessage below selects the overload without arguments; the bare name
  // would be ambiguous.
  return engine::ClassBuilder<S>("StatementHandler")
      .field("statementPanel", &S::statementPanel)
      .field("controls", &S::controls)
      .field("missionTextMesh", &S::missionTextMesh)
      .field("missionMessageTextMesh", &S::missionMessageTextMesh)
      .field("mission1", &S::mission1)
      .field("mission2", &S::mission2)
      .field("l", &S::l)
      .field("isMissionTyping", &S::isMissionTyping)
      .op("startMission", &S::startMission)
      .op("message", &S::message)
      .op("StartMissionMessage", static_cast<void (S::*)()>(&S::StartMissionMessage))
      .op("DeActiveUIlable", &S::DeActiveUIlable)
      .build();
});
}  // namespace
