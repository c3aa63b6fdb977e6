#pragma once

#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

// On the completion panel: lists what the level paid for, a line per source, and counts the
// coins up line by line into the total and the balance. It runs on unscaled time, since the
// world moves in slow motion behind the panel, so a headless run counts the same at every time
// scale. A press on the panel (or Space) skips to the end.
class ResultsTally : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> rows;  // one per line, in order; unused ones hidden
  std::vector<engine::Ref<engine::Text>> captions;     // each row's "PROPS x12"
  std::vector<engine::Ref<engine::Text>> amounts;      // each row's coins as counted so far
  engine::Ref<engine::Text> total;                     // the level's coins as counted so far
  engine::Ref<engine::Text> balance;                   // "1234 COINS IN ALL" as counted so far
  float secondsPerLine = 0.45f;                        // unscaled seconds each line counts for

  void onEnable() override;
  void update() override;

  /// Shows the final figures at once.
  void Skip();
  /// Whether the count has reached the final figures.
  bool finished() const { return elapsed_ >= length(); }

 private:
  float length() const;
  void show();

  float elapsed_ = 0;  // unscaled seconds since the panel opened
};
