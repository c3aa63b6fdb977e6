/*
 * Plays a level's stored result back as a running count. Enabling the component resets the clock
 * and fills the captions, and each update adds unscaled time. show() derives the amounts, total
 * and balance from the elapsed time alone, so a skip needs only to move the clock to its end. The
 * figures come from state::lastResult(), which has to be filled before the panel is activated, as
 * Game_Dailogue::Complete does.
 */
#include "level/ResultsTally.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "state/level_earnings.h"
#include "platform/core/class_info.h"
#include "platform/core/world.h"

namespace {

void setText(engine::Text* text, const std::string& value) {
  // Writes only on a change, as show() runs every frame of the count.
  if (text && text->text != value) text->text = value;
}

/// How far a line has counted, 0..1, eased out so that it slows into its figure.
float counted(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Half way through its time a line already shows 1 - 0.5 * 0.5 = 0.75 of its coins.
  return 1 - (1 - t) * (1 - t);
}

}  // namespace

void ResultsTally::onEnable() {
  elapsed_ = 0;
  const state::LevelResult& result = state::lastResult();
  for (size_t i = 0; i < rows.size(); ++i) {
    bool used = i < result.lines.size();
    if (engine::GameObject* row = rows[i].get()) row->setActive(used);
    if (!used || i >= captions.size()) continue;
    const state::PaidLine& line = result.lines[i];
    setText(captions[i].get(), std::string(state::earningCaption(line.source)) + " x" + std::to_string(line.count));
  }
  show();
}

void ResultsTally::update() {
  // The final figures are already written: the frame that reached the full length called show()
  // after moving the clock.
  if (finished()) return;
  if (world().input().keyDown("Space")) elapsed_ = length();
  else elapsed_ += world().time().unscaledDeltaTime();
  show();
}

void ResultsTally::Skip() {
  elapsed_ = length();
  show();
}

float ResultsTally::length() const {
  // A level that paid through no listed source still counts its total up for one line's time.
  size_t lines = std::min(state::lastResult().lines.size(), rows.size());
  return secondsPerLine * static_cast<float>(std::max<size_t>(lines, 1));
}

void ResultsTally::show() {
  const state::LevelResult& result = state::lastResult();
  const size_t lines = std::min(result.lines.size(), rows.size());
  int sum = 0;
  if (finished()) {
    // The end takes the paid sum itself, so the total is right even when there are more lines than
    // rows.
    sum = result.paid;
    for (size_t i = 0; i < lines && i < amounts.size(); ++i) setText(amounts[i].get(), std::to_string(result.lines[i].coins));
  } else if (lines == 0) {
    sum = static_cast<int>(std::lround(result.paid * counted(elapsed_ / secondsPerLine)));
  } else {
    for (size_t i = 0; i < lines; ++i) {
      float t = (elapsed_ - secondsPerLine * static_cast<float>(i)) / secondsPerLine;
      int shown = static_cast<int>(std::lround(result.lines[i].coins * counted(t)));
      sum += shown;
      if (i < amounts.size()) setText(amounts[i].get(), std::to_string(shown));
    }
  }
  setText(total.get(), "+" + std::to_string(sum));
  // The balance counts up with the total to the figure that was saved.
  setText(balance.get(), std::to_string(result.balance - result.paid + sum) + " COINS IN ALL");
}

namespace {
const engine::Registration<ResultsTally> kRegistration([] {
  return engine::ClassBuilder<ResultsTally>("ResultsTally")
      .field("rows", &ResultsTally::rows)
      .field("captions", &ResultsTally::captions)
      .field("amounts", &ResultsTally::amounts)
      .field("total", &ResultsTally::total)
      .field("balance", &ResultsTally::balance)
      .field("secondsPerLine", &ResultsTally::secondsPerLine)
      .op("Skip", &ResultsTally::Skip)
      .build();
});
}  // namespace
