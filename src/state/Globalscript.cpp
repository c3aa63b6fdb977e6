/*
 * Reaches the run-wide values by number and as text, and registers the fields by name. The values
 * sit in the GlobalscriptValues of the current run, so nothing is stored here: a call works on
 * whichever run is current at that moment.
 */
#include "state/Globalscript.h"

#include "platform/core/class_info.h"

// The nine flags are separate members, so a table of member pointers turns n into one: n = 3 takes
// flags[2], which is PurchasedPlayer3. The result points into the current run's values, so look it
// up again once another run is current.
bool* Globalscript::purchasedPlayer(int n) {
  static bool GlobalscriptValues::* const flags[] = {
      &V::PurchasedPlayer1, &V::PurchasedPlayer2, &V::PurchasedPlayer3, &V::PurchasedPlayer4, &V::PurchasedPlayer5,
      &V::PurchasedPlayer6, &V::PurchasedPlayer7, &V::PurchasedPlayer8, &V::PurchasedPlayer9};
  if (n < 1 || n > 9) return nullptr;
  return &(engine::RunState::current().get<GlobalscriptValues>().*flags[n - 1]);
}

// With points at 3 and totalPoints at 10 the text is "3 / 10".
std::string Globalscript::pointsText() {
  return std::to_string(points.ref()) + " / " + std::to_string(totalPoints.ref());
}

namespace {

const engine::Registration<Globalscript> kRegistration([] {
  using G = Globalscript;
  engine::ClassBuilder<G> b("Globalscript");
  // Each string repeats its member's spelling exactly, spawnPonits included.
  b.staticField("Score", &G::Score)
      .staticField("currentlevel", &G::currentlevel)
      .staticField("spawnPonits", &G::spawnPonits)
      .staticField("pedestriansCount", &G::pedestriansCount)
      .staticField("animalsCount", &G::animalsCount)
      .staticField("busesCount", &G::busesCount)
      .staticField("buildingsCount", &G::buildingsCount)
      .staticField("totalTarget", &G::totalTarget)
      .staticField("totalTarget1", &G::totalTarget1)
      .staticField("points", &G::points)
      .staticField("totalPoints", &G::totalPoints)
      .staticField("Civilliansound", &G::Civilliansound)
      .staticField("IsLive", &G::IsLive)
      .staticField("checkMovement", &G::checkMovement)
      .staticField("PurchasedPlayer1", &G::PurchasedPlayer1)
      .staticField("PurchasedPlayer2", &G::PurchasedPlayer2)
      .staticField("PurchasedPlayer3", &G::PurchasedPlayer3)
      .staticField("PurchasedPlayer4", &G::PurchasedPlayer4)
      .staticField("PurchasedPlayer5", &G::PurchasedPlayer5)
      .staticField("PurchasedPlayer6", &G::PurchasedPlayer6)
      .staticField("PurchasedPlayer7", &G::PurchasedPlayer7)
      .staticField("PurchasedPlayer8", &G::PurchasedPlayer8)
      .staticField("PurchasedPlayer9", &G::PurchasedPlayer9);
  return b.build();
});

}  // namespace
