/*
 * Runs the ad mediation against a test rig and checks which network serves an ad, when one is
 * refused, and what the game notices of it. A test gives the rig its settings as text, steps
 * frames or seconds so that ads load, then asks for an ad directly or by showing a panel. Results
 * are read from the screen, the log, the order list or counters in callbacks. Loading takes time,
 * so a request made before an ad has arrived returns false.
 */
#include "platform/services/ad_mediation.h"

#include <gtest/gtest.h>

#include "ads/ad_rig.h"

namespace {

using ad_testing::AdRig;
using ad_testing::settingsText;

// None of the partner's three interstitial placements fills, which leaves the house network as the
// only one able to show an interstitial.
const std::map<std::string, std::string> kPartnerFails = {{ad_testing::kFirst, R"({"fills": false})"},
                                                          {ad_testing::kSecond, R"({"fills": false})"},
                                                          {ad_testing::kThird, R"({"fills": false})"}};
const char* kBothNetworks = R"(["partner", "house"])";

TEST(AdMediationOrder, AsksEachNetworkInTurnUntilOneShows) {
  AdRig rig(settingsText(kPartnerFails, kBothNetworks), false);
  rig.frames();
  // This refused request is needed: it starts the loading that the two seconds below give time to
  // finish.
  EXPECT_FALSE(rig.mediation->showInterstitial()) << "nothing loaded yet: both start loading";
  EXPECT_EQ(rig.interstitialPlacement(), ad_testing::kFirst);
  rig.seconds(2);
  EXPECT_TRUE(rig.mediation->showInterstitial());
  EXPECT_EQ(rig.logged("interstitial shown by house"), 1);
  EXPECT_TRUE(rig.adOnScreen());

  // The settings name partner first, yet once house has shown the ad it stands at AdOrder 0 and
  // partner at 1.
  const auto& order = rig.mediation->order();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[1].AdOrder, 0);
  EXPECT_EQ(order[1].AdOrderName, "house");
  EXPECT_EQ(order[1].AdNumber, 1);
  EXPECT_EQ(order[2].AdOrder, 1);
  EXPECT_EQ(order[2].AdOrderName, "partner");
}

TEST(AdMediationCap, NoTwoFullScreenAdsComeWithinTheGap) {
  AdRig rig(settingsText({}, R"(["partner"])", 60));
  rig.frames();
  rig.answer();
  ASSERT_TRUE(rig.mediation->showInterstitial());
  rig.seconds(10);  // the player reads it for ten seconds
  rig.network->closeShowing();
  rig.seconds(1);
  // The next ad is already loaded, so the refusal below can come only from the gap and not from an
  // empty network.
  ASSERT_TRUE(rig.handler->is_Available_Interest);

  // The gap counts unscaled time from the close, so a pause does not stretch it.
  rig.world->time().setTimeScale(0);
  // Now 1 + 58 = 59 seconds have passed since the close, leaving about 1 of the 60, which is how
  // the log line begins; 1.1 more makes 60.1. Counted from the showing, the ten seconds of reading
  // would already have made it 69 and the ad would be allowed.
  rig.seconds(58);
  EXPECT_FALSE(rig.mediation->showInterstitial());
  EXPECT_EQ(rig.logged("interstitial not due for 1."), 1);
  EXPECT_TRUE(rig.handler->is_Available_Interest) << "a refused request leaves the loaded ad alone";
  rig.seconds(1.1);
  EXPECT_TRUE(rig.mediation->showInterstitial());
}

TEST(AdMediationPanels, AResultPanelShowsItsFirstSecondFreeAndAHiddenPanelGetsNothing) {
  // A gap of 0 keeps the full-screen gap from being the reason an ad stays away.
  AdRig rig(settingsText({}, R"(["partner"])", 0));
  rig.frames();
  rig.answer();
  engine::GameObject& failure = rig.world->createObject("FailurePanel");
  // The panel is hidden before it gets its trigger, so the first setActive(true) below is the
  // showing under test.
  failure.setActive(false);
  failure.addComponent<engine::AdPanelTrigger>().panel = "Failure";

  // Hidden again within its first second: no ad.
  failure.setActive(true);
  rig.seconds(0.5);
  failure.setActive(false);
  // In all 1.5 seconds have passed since the panel showed, so an ad still waiting on its
  // one-second delay would have come by now.
  rig.seconds(1);
  EXPECT_FALSE(rig.adOnScreen());

  // Shown at time scale 0, as a failure stops time: the ad comes one unscaled second later.
  rig.world->time().setTimeScale(0);
  failure.setActive(true);
  // The two steps fall either side of the one-second delay, at 0.95 and 1.05 seconds.
  rig.seconds(0.95);
  EXPECT_FALSE(rig.adOnScreen());
  rig.seconds(0.1);
  EXPECT_TRUE(rig.adOnScreen());
}

TEST(AdMediationPanels, APanelAdComesAtOnceAndHoldsKeepEveryAdAway) {
  AdRig rig(settingsText({}, R"(["partner"])", 0));
  rig.frames();
  rig.answer();
  engine::GameObject& statement = rig.world->createObject("Statement");
  statement.setActive(false);
  statement.addComponent<engine::AdHold>().reason = "mission";
  statement.setActive(true);
  engine::GameObject& pause = rig.world->createObject("PausePanel");
  pause.setActive(false);
  pause.addComponent<engine::AdPanelTrigger>().panel = "Pause";

  pause.setActive(true);
  // Two frames are enough for a Pause panel, which has no free second as the Failure panel does;
  // the hold is what keeps this ad away.
  rig.frames(2);
  EXPECT_FALSE(rig.adOnScreen());
  EXPECT_EQ(rig.logged("interstitial held: mission"), 1);
  EXPECT_FALSE(rig.mediation->showRewardedVideo());

  // Hiding the statement lifts its hold. The pause panel is then hidden and shown again, because
  // it is the showing that asks for an ad.
  statement.setActive(false);
  pause.setActive(false);
  pause.setActive(true);
  rig.frames(2);
  EXPECT_TRUE(rig.adOnScreen());
}

// A component of the game beneath the ad: notes what it reads of the input each frame.
class InputProbe : public engine::Component {
 public:
  int escapes = 0, returns = 0, jumps = 0, rightKeys = 0;
  float vertical = 0;
  void update() override {
    const engine::Input& input = world().input();
    // A true reading adds 1, so the counters gather presses over all frames, while vertical keeps
    // only the latest frame's value.
    escapes += input.keyDown("Escape");
    returns += input.keyDown("Return");
    rightKeys += input.keyDown("Right");
    jumps += input.buttonDown("Jump");
    vertical = input.axis("Vertical");
  }
};

TEST(AdNetworkInput, TheGameGetsNoInputUnderAnAdAndEscapeClosesTheAdAlone) {
  AdRig rig;
  rig.frames();
  rig.answer();
  auto& probe = rig.world->createObject("Game").addComponent<InputProbe>();
  ASSERT_TRUE(rig.mediation->showInterstitial());
  engine::Input& input = rig.world->input();
  // The axis and the button are set once and not released in this test; the checks made after the
  // ad closes rely on both still being held.
  input.setAxis("Vertical", 1);
  input.setButton("Jump", true);
  input.tapKey("Right");
  rig.frames();
  input.tapKey("Return");
  rig.frames(2);
  EXPECT_EQ(probe.vertical, 0);
  EXPECT_EQ(probe.jumps, 0);
  EXPECT_EQ(probe.rightKeys, 0);
  EXPECT_EQ(probe.returns, 0) << "Enter presses nothing under the ad";
  EXPECT_TRUE(rig.adOnScreen());

  input.tapKey("Escape");
  // The ad closes within this frame, yet the probe must not see the key that closed it; the game's
  // input comes back one frame later.
  rig.frames();
  EXPECT_FALSE(rig.network->showing());
  EXPECT_EQ(probe.escapes, 0) << "the Escape that closed the ad was the ad's";
  rig.frames();
  EXPECT_EQ(probe.vertical, 1) << "the stick still held reaches the game once the ad is gone";
  EXPECT_EQ(probe.jumps, 0) << "held through the ad, Jump does not go down afresh";
  input.tapKey("Escape");
  rig.frames();
  EXPECT_EQ(probe.escapes, 1);

  // Closed by its close control, the ad gives the game its input back from the next frame.
  rig.seconds(61);
  ASSERT_TRUE(rig.mediation->showInterstitial());
  rig.frames();
  EXPECT_EQ(probe.vertical, 0);
  // The click falls between frames and leaves no key press to swallow, so the very next frame
  // already reads the axis.
  rig.world->find("SampleAd/Backdrop/Close")->getComponent<engine::Button>()->click();
  rig.frames();
  EXPECT_EQ(probe.vertical, 1);
}

TEST(AdMediationReward, SubscribersHearOneAnnouncementEach) {
  AdRig rig;
  int first = 0, second = 0, later = 0;
  rig.mediation->subscribeReward([&] {
    ++first;
    // Subscribing from inside a callback must not join the announcement under way. The first
    // reward() makes first and second 1; the second finds only this new subscription and makes
    // later 1.
    rig.mediation->subscribeReward([&] { ++later; });  // waits for the next video
  });
  auto dropped = rig.mediation->subscribeReward([&] { ++second; });
  rig.mediation->reward();
  rig.mediation->reward();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(later, 1);
  EXPECT_FALSE(rig.mediation->unsubscribeReward(dropped)) << "the subscription ended at the announcement";
}

TEST(AdMediationReward, TheHouseNetworkServesARewardedVideoWhenThePartnerHasNone) {
  AdRig rig(settingsText({{ad_testing::kRewarded, R"({"fills": false})"}}, kBothNetworks));
  rig.frames();
  int paid = 0;
  rig.mediation->subscribeReward([&] { ++paid; });
  // The result is ignored: this request only sets the loading going, and the one after answer() is
  // the one that must show.
  rig.mediation->showRewardedVideo();
  rig.answer();
  ASSERT_TRUE(rig.mediation->showRewardedVideo());
  EXPECT_EQ(rig.logged("rewarded video shown by house"), 1);
  EXPECT_TRUE(rig.world->find("SampleAd/Backdrop/Frame/Countdown"));
  // The reward is paid once the video has run, and the subscriber hears it just the same when
  // house stands in for partner.
  rig.seconds(5.1);
  EXPECT_EQ(paid, 1);
}

}  // namespace
