#pragma once

#include <array>
#include <string_view>
#include <vector>

// What the level's running score was paid for, kept beside the score itself so that the
// completion panel can say why the level paid what it did. Each payment to the running score
// is entered here under its source, with the same amount.
namespace state {

/// The sources of the running score, in the order the completion panel lists them.
enum class Earning { Mission, Buildings, People, Animals, Props };
inline constexpr int kEarningKinds = 5;

/// The level's payments so far, by source.
struct EarningsBook {
  std::array<double, kEarningKinds> points{};  // summed as paid
  std::array<int, kEarningKinds> counts{};     // how many payments

  double total() const;
};

/// The current level's book (run state): cleared when the level's running score is.
EarningsBook& earnings();
/// Enters one payment of `points` under `source`.
void earn(Earning source, float points);

/// One line of the completion panel: a source, how many times it paid, and the whole coins that
/// it stands for.
struct PaidLine {
  Earning source;
  int count = 0;
  int coins = 0;
};

/// The book's sources that paid, each with whole coins, so that the lines add up to `paid` (the
/// coins the level paid: the floor of the running score). Each line is the floor of the
/// running sum up to it less the lines before, so a line differs from its own points by less
/// than one; the last line takes up whatever the book and `paid` differ by, and no line goes
/// below 0.
std::vector<PaidLine> paidLines(const EarningsBook& book, int paid);

/// The panel's caption of a source: "MISSION TARGETS", "BUILDINGS", ...
std::string_view earningCaption(Earning source);

}  // namespace state

namespace state {

/// What the completion panel shows of the level just won: written by the completion before the
/// panel opens.
struct LevelResult {
  std::vector<PaidLine> lines;  // the sources that paid, adding up to `paid`
  int paid = 0;                 // the coins the level added to the balance
  int balance = 0;              // the balance after them
};

/// The last won level's result (run state).
LevelResult& lastResult();

}  // namespace state
