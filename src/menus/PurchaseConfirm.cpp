/*
 * Puts a question between a buy control and the purchase, then celebrates a purchase that went
 * through. ask takes the current offer, keeps it in asked_ and opens the panel; confirm checks
 * that the offer still matches, runs purchase and, if the animal is now owned, starts the
 * celebration that update plays out frame by frame. The offer, purchase, owned and model callbacks
 * come from outside, and ask does nothing until the first two are set.
 */
#include "menus/PurchaseConfirm.h"

#include <cctype>
#include <cmath>

#include "platform/core/class_info.h"
#include "platform/core/world.h"

namespace {

constexpr float kHopSeconds = 0.45f;  // one hop of the bought model
constexpr int kHops = 2;
constexpr float kHopHeight = 0.6f;    // metres
constexpr float kSparkReach = 260;    // reference pixels the coins fly out

void show(const engine::Ref<engine::GameObject>& o, bool shown) {
  if (auto* object = o.get()) object->setActive(shown);
}

std::string upper(std::string text) {
  // toupper is undefined for negative values other than EOF, so each char goes through unsigned
  // char first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool PurchaseConfirm::asking() const {
  const engine::GameObject* p = panel.get();
  return p && p->activeSelf();
}

void PurchaseConfirm::ask() {
  if (!offer || !purchase) return;
  Offer o = offer();
  if (!o.affordable) {  // the screen shows its not-enough-coins message
    purchase();
    return;
  }
  asked_ = o;
  playClick();
  if (auto* t = nameText.get()) t->text = upper(o.name);
  if (auto* t = priceText.get()) t->text = std::to_string(o.price);
  if (auto* t = coinsText.get()) t->text = "YOU HAVE " + std::to_string(o.coins);
  show(panel, true);
}

void PurchaseConfirm::confirm() {
  if (!asking()) return;
  // Closed before buying, so a second press finds asking() false and buys nothing.
  show(panel, false);
  // Only what the question named is bought: should the animal on show have changed beneath
  // the panel, nothing is.
  Offer now = offer ? offer() : Offer{};
  if (!purchase || now.index != asked_.index || now.price != asked_.price) return;
  purchase();
  // Ownership is asked after the purchase, so one that failed brings no celebration.
  if (owned && owned(asked_.index)) celebrate(asked_.index, asked_.name);
}

void PurchaseConfirm::cancel() {
  if (!asking()) return;
  playClick();
  show(panel, false);
}

void PurchaseConfirm::onDisable() {
  show(panel, false);
  stopCelebrating();
}

void PurchaseConfirm::update() {
  if (celebration_ <= 0) return;
  // Held at 0, so the last frame still draws the end state before stopCelebrating runs below.
  celebration_ = std::max(0.0f, celebration_ - world().time().deltaTime());
  const float t = kCelebrationSeconds - celebration_;  // seconds since the purchase

  // The banner pops in past its size and settles, then fades at the end.
  if (auto* b = banner.get()) {
    // Grows to 1.15 at 0.25 s, then shrinks back to 1 by 0.4 s; at 0.325 s it stands at 1.075.
    float pop = t < 0.25f ? t / 0.25f * 1.15f : t < 0.4f ? 1.15f - (t - 0.25f) / 0.15f * 0.15f : 1;
    b->transform().setLocalScale({pop, pop, 1});
  }
  // Full until 0.4 s remain; with 0.2 s left the alpha is 0.5.
  float fade = std::min(1.0f, celebration_ / 0.4f);
  if (auto* text = bannerText.get()) text->color.a = fade;
  for (size_t i = 0; i < sparks.size(); ++i)
    if (auto* spark = sparks[i].get()) {
      // Spread evenly round a circle: with 8 sparks, spark 2 flies out at 90 degrees.
      float angle = engine::kPi * 2 * static_cast<float>(i) / static_cast<float>(sparks.size());
      float out = kSparkReach * std::min(1.0f, t / 0.9f);
      spark->transform().setLocalPosition({std::cos(angle) * out, std::sin(angle) * out - 40 * t * t, 0});
      if (auto* image = spark->getComponent<engine::Image>()) image->color.a = std::max(0.0f, 1 - t / 1.2f);
    }
  if (auto* m = hopping_.get()) {
    // The absolute sine turns each half wave into a hop: 0.6 m up at 0.225 s, down at 0.45 s, and
    // at rest from 0.9 s on.
    float hop = t < kHopSeconds * kHops ? std::fabs(std::sin(engine::kPi * t / kHopSeconds)) : 0;
    m->transform().setLocalPosition(rest_ + engine::Vec3{0, hop * kHopHeight, 0});
  }
  if (celebration_ <= 0) stopCelebrating();
}

void PurchaseConfirm::celebrate(int index, const std::string& name) {
  // Puts an earlier model back first; otherwise a celebration restarted in mid-hop would take a
  // position in the air as rest_.
  stopCelebrating();
  celebration_ = kCelebrationSeconds;
  if (auto* text = bannerText.get()) text->text = upper(name) + " IS YOURS!";
  show(banner, true);
  for (const auto& spark : sparks) show(spark, true);
  if (engine::GameObject* m = model ? model(index) : nullptr) {
    hopping_ = m;
    rest_ = m->transform().localPosition();
  }
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(cheer);
}

void PurchaseConfirm::stopCelebrating() {
  celebration_ = 0;
  show(banner, false);
  if (auto* m = hopping_.get()) m->transform().setLocalPosition(rest_);
  hopping_ = nullptr;
}

void PurchaseConfirm::playClick() {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(buttonSound);
}

namespace {
const engine::Registration<PurchaseConfirm> kRegistration([] {
  return engine::ClassBuilder<PurchaseConfirm>("PurchaseConfirm")
      .field("panel", &PurchaseConfirm::panel)
      .field("banner", &PurchaseConfirm::banner)
      .op("ask", &PurchaseConfirm::ask)
      .op("confirm", &PurchaseConfirm::confirm)
      .op("cancel", &PurchaseConfirm::cancel)
      .build();
});
}  // namespace
