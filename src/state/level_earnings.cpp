#include "state/level_earnings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/run_state.h"

namespace state {

double EarningsBook::total() const {
  double sum = 0;
  for (double p : points) sum += p;
  return sum;
}

EarningsBook& earnings() { return engine::RunState::current().get<EarningsBook>(); }

void earn(Earning source, float points) {
  EarningsBook& book = earnings();
  book.points[static_cast<size_t>(source)] += points;
  book.counts[static_cast<size_t>(source)] += 1;
}

std::vector<PaidLine> paidLines(const EarningsBook& book, int paid) {
  std::vector<PaidLine> lines;
  double running = 0;
  int given = 0;
  for (int i = 0; i < kEarningKinds; ++i) {
    if (book.counts[static_cast<size_t>(i)] == 0) continue;
    running += book.points[static_cast<size_t>(i)];
    // A little slack, so that 0.1 paid ten times counts as the 1 it reads as.
    int upTo = static_cast<int>(std::floor(running + 1e-4));
    int coins = std::max(0, std::min(upTo, paid) - given);
    lines.push_back({static_cast<Earning>(i), book.counts[static_cast<size_t>(i)], coins});
    given += coins;
  }
  if (!lines.empty() && given != paid) {
    // The score and the book part by a rounding, or a payment the book never saw: the last line
    // takes it, and where it cannot the lines before it give it back.
    int diff = paid - given;
    for (auto it = lines.rbegin(); it != lines.rend() && diff != 0; ++it) {
      int change = std::max(diff, -it->coins);
      it->coins += change;
      diff -= change;
    }
  }
  return lines;
}

std::string_view earningCaption(Earning source) {
  switch (source) {
    case Earning::Mission: return "MISSION TARGETS";
    case Earning::Buildings: return "BUILDINGS";
    case Earning::People: return "PEOPLE EATEN";
    case Earning::Animals: return "ANIMALS EATEN";
    case Earning::Props: return "PROPS";
  }
  return "";
}

}  // namespace state

namespace state {

LevelResult& lastResult() { return engine::RunState::current().get<LevelResult>(); }

}  // namespace state
