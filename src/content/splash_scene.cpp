#include "ads/ConsentQuestion.h"
#include "ads/FBEventHandler.h"
#include "content/scenes.h"
#include "content/ui.h"
#include "platform/services/ad_mediation.h"

// Scene 0: the splash, then the advertising-consent question when it was never answered.
// Object paths, for scenarios: Canvas/Consent/Box/AgreeButton, .../DeclineButton, .../PrivacyButton.
namespace content {

namespace {

constexpr engine::Color kBox{0.12f, 0.18f, 0.34f, 1};
constexpr engine::Color kTitle{1.0f, 0.84f, 0.2f, 1};
constexpr engine::Color kHint{0.85f, 0.9f, 1.0f, 1};

// The answer is also the analytics switch, so it is asked with or without ads; it speaks of ads
// only when there is an ad network.
void buildQuestion(engine::GameObject& canvas, ConsentQuestion& consent, bool ads) {
  engine::GameObject& panel = makePanel(canvas, "Consent", {0, 0, 0, 0.7f});
  engine::GameObject& box = makeImage(panel, "Box", kSpriteRoundedRect, kBox).gameObject();
  place(box, kCenter, {0, 0}, {920, 520});
  bold(makeLabel(box, "Title", "BEFORE YOU PLAY", 50, kTop, {0, -30}, {800, 64}, kTitle));
  makeLabel(box, "Body",
            ads ? "Stomptown is free because it shows ads. May we record how you play, to improve the game "
                  "and to show you ads that suit you? You can change your answer at any time in the settings."
                : "May we record how you play, to improve the game? You can change your answer at any time "
                  "in the settings.",
            28, kCenter, {0, 50}, {820, 170}, kHint);
  engine::Button& policy = makeButton(box, "PrivacyButton", "PRIVACY POLICY", consent, "PrivacyPolicy");
  place(policy, kCenter, {0, -70}, {340, 64});
  place(makeButton(box, "DeclineButton", "NO, THANKS", consent, "Decline"), kBottom, {-200, 36}, {340, 90});
  place(makeButton(box, "AgreeButton", "I AGREE", consent, "Agree"), kBottom, {200, 36}, {340, 90});
  consent.question = &panel;
  panel.setActive(false);
}

}  // namespace

void buildSplash(engine::World& world) {
  engine::GameObject& canvas = makeMenuCanvas(world);
  makeImage(canvas, "Backdrop", {0.16f, 0.55f, 0.33f, 1});
  makeText(canvas, "Title", "STOMPTOWN", 72);
  auto& consent = world.createObject("Splash").addComponent<ConsentQuestion>();
  auto* ads = world.system<engine::AdMediation>();
  buildQuestion(canvas, consent, ads && ads->enabled());
}

void installAdHandler(engine::World& world) {
  // An existing handler is kept, so a second call adds nothing.
  if (world.find("AdHandler", true)) return;
  world.createObject("AdHandler").addComponent<FBEventHandler>();
}

}  // namespace content
