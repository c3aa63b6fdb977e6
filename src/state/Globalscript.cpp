#include "state/Globalscript.h"

#include "platform/core/class_info.h"

float Globalscript::Score = 0;
int Globalscript::currentlevel = 1;
int Globalscript::spawnPonits = 0;
bool Globalscript::PurchasedPlayer1 = false;
bool Globalscript::PurchasedPlayer2 = false;
bool Globalscript::PurchasedPlayer3 = false;
bool Globalscript::PurchasedPlayer4 = false;
bool Globalscript::PurchasedPlayer5 = false;
bool Globalscript::PurchasedPlayer6 = false;
bool Globalscript::PurchasedPlayer7 = false;
bool Globalscript::PurchasedPlayer8 = false;
bool Globalscript::PurchasedPlayer9 = false;
int Globalscript::pedestriansCount = 0;
int Globalscript::animalsCount = 0;
int Globalscript::busesCount = 0;
int Globalscript::buildingsCount = 0;
int Globalscript::totalTarget = 0;
int Globalscript::totalTarget1 = 0;
int Globalscript::points = 0;
int Globalscript::totalPoints = 0;
bool Globalscript::Civilliansound = false;
bool Globalscript::IsLive = true;
bool Globalscript::checkMovement = false;

bool* Globalscript::purchasedPlayer(int n) {
  static bool* const flags[] = {&PurchasedPlayer1, &PurchasedPlayer2, &PurchasedPlayer3,
                                &PurchasedPlayer4, &PurchasedPlayer5, &PurchasedPlayer6,
                                &PurchasedPlayer7, &PurchasedPlayer8, &PurchasedPlayer9};
  return n >= 1 && n <= 9 ? flags[n - 1] : nullptr;
}

std::string Globalscript::pointsText() { return std::to_string(points) + " / " + std::to_string(totalPoints); }

void Globalscript::resetForNewRun() {
  Score = 0;
  currentlevel = 1;
  spawnPonits = 0;
  for (int n = 1; n <= 9; ++n) *purchasedPlayer(n) = false;
  pedestriansCount = animalsCount = busesCount = buildingsCount = 0;
  totalTarget = totalTarget1 = 0;
  points = totalPoints = 0;
  Civilliansound = false;
  IsLive = true;
  checkMovement = false;
}

namespace {

const engine::Registration<Globalscript> kRegistration([] {
  using G = Globalscript;
  engine::ClassBuilder<G> b("Globalscript");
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
      .staticField("checkMovement", &G::checkMovement);
  for (int n = 1; n <= 9; ++n) b.staticField("PurchasedPlayer" + std::to_string(n), G::purchasedPlayer(n));
  return b.build();
});

}  // namespace
