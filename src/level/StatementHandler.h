#pragma once

#include <string>

#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

// The mission panel of a level: shows the level's statement, written out whole when the panel
// opens, while the game controls stay hidden, until the player presses start. A statement can
// also be typed one character at a time through `StartMissionMessage`.
class StatementHandler : public engine::Component {
 public:
  engine::Ref<engine::GameObject> statementPanel;  // shown at level start
  engine::Ref<engine::GameObject> controls;        // hidden while the panel is up
  engine::Ref<engine::Text> missionTextMesh;        // the statement is typed into it
  engine::Ref<engine::Text> missionMessageTextMesh; // receives the whole statement at once
  std::string mission1;                             // the statement chosen at start
  std::string mission2 = "Criminal is Breaking Out his Gang Members";
  int l = 0;                     // next character to type; shared by both routines, never reset
  bool isMissionTyping = false;  // the last character is typed

  void awake() override;
  void start() override;

  void startMission();
  void message();
  /// Types `str`, one character every `showtime` seconds of game time.
  void StartMissionMessage(float showtime, const std::string& str);
  /// Types `mission2`, one character every 0.1 seconds.
  void StartMissionMessage();
  void DeActiveUIlable() {}

  /// The statement of a level in challenge mode (empty outside 1..10), and of free play.
  static std::string statementFor(int level, bool challenge);

 private:
  /// Writes `str` (its characters from `mission1`) at once and marks the typing done.
  void showWhole(const std::string& str);
  engine::Routine typing(float showtime, std::string str);
  engine::Routine typingSecond();
};
