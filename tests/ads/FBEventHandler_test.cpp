/*
 * Checks how the ad handler loads, falls back between placements, shows, closes and disposes of
 * ads against a simulated network. Each test builds an AdRig, steps a frame so that the handler
 * can start, and waits past the load latency when it needs an answer. Results are judged by the
 * handler's flags, the placement in use and counts of log lines. Time moves only when a test steps
 * it, so the order and length of the waits set up the state being checked.
 */
#include "ads/FBEventHandler.h"

#include <gtest/gtest.h>

#include "ad_rig.h"

namespace {

using ad_testing::AdRig;
using ad_testing::settingsText;

// Each placement fails with its own error text, so that the log counts can tell which of them was
// tried.
const std::map<std::string, std::string> kAllInterstitialsFail = {
    {ad_testing::kFirst, R"({"fills": false, "error": "No fill one"})"},
    {ad_testing::kSecond, R"({"fills": false, "error": "No fill two"})"},
    {ad_testing::kThird, R"({"fills": false, "error": "No fill three"})"}};

TEST(FBEventHandlerFirstRun, AndroidLoadsTheFirstInterstitialAndDesktopNothing) {
  AdRig android;
  android.frames();
  EXPECT_EQ(android.interstitialPlacement(), ad_testing::kFirst);
  EXPECT_FALSE(android.handler->rewardedVideoAd) << "the rewarded video waits for the first request";
  android.answer();
  EXPECT_TRUE(android.handler->is_Available_Interest);
  EXPECT_EQ(android.logged("Interstitial ad fb loaded."), 1);

  // Same settings with only the platform changed, so the missing ad is down to the platform; 2 s
  // is four times the load latency.
  AdRig desktop(settingsText(), false);
  desktop.seconds(2);
  EXPECT_FALSE(desktop.handler->interstitialAd);
  EXPECT_FALSE(desktop.handler->is_Available_Interest);
  EXPECT_EQ(FBEventHandler::instance.get(), desktop.handler);
  EXPECT_TRUE(desktop.handler->gameObject().survivesLoads());
}

TEST(FBEventHandlerFallback, TheSecondPlacementLoadsAfterTheFirstFailsAndTheFirstComesBack) {
  AdRig rig(settingsText({{ad_testing::kFirst, R"({"fills": false, "error": "No fill"})"}}));
  rig.frames();
  // Waits 0.6 s: the first load fails at about 0.5 s and the second starts then, due at about 1.0
  // s. The checks below therefore see the second placement still pending, with firstIDcheck set.
  rig.answer();
  EXPECT_EQ(rig.logged("Interstitial ad fb failed to load with error: No fill"), 1);
  EXPECT_EQ(rig.interstitialPlacement(), ad_testing::kSecond) << "the retry is at once";
  EXPECT_TRUE(rig.handler->firstIDcheck);
  rig.answer();
  EXPECT_TRUE(rig.handler->is_Available_Interest);
  // A successful load clears both flags, and that is why the load after the close starts from the
  // first placement again.
  EXPECT_FALSE(rig.handler->firstIDcheck);
  EXPECT_FALSE(rig.handler->secondIDcheck);

  rig.handler->ShowInterstitial();
  ASSERT_TRUE(rig.network->closeShowing());
  rig.frames();
  EXPECT_EQ(rig.logged("Interstitial ad did close."), 1);
  EXPECT_EQ(rig.interstitialPlacement(), ad_testing::kFirst) << "a success returns the choice to the first";
}

TEST(FBEventHandlerFallback, AfterAllThreeFailTheThirdIsUsedOnTheNextRequestWithoutRetry) {
  AdRig rig(settingsText(kAllInterstitialsFail));
  rig.frames();
  // The three loads run one after another, each started by the failure before it, so 1.7 s covers
  // 3 x 0.5 s with some slack.
  rig.seconds(3 * ad_testing::kLatency + 0.2);
  EXPECT_EQ(rig.logged("failed to load with error: No fill one"), 1);
  EXPECT_EQ(rig.logged("failed to load with error: No fill two"), 1);
  EXPECT_EQ(rig.logged("failed to load with error: No fill three"), 1);
  // Both flags stay set after the third failure, which makes the next request pick the third
  // placement.
  EXPECT_TRUE(rig.handler->firstIDcheck && rig.handler->secondIDcheck);
  EXPECT_FALSE(rig.handler->is_Available_Interest);

  // The next request finds nothing loaded and starts a load, with the third placement.
  EXPECT_FALSE(rig.mediation->showInterstitial());
  EXPECT_EQ(rig.interstitialPlacement(), ad_testing::kThird);
  rig.seconds(3);
  EXPECT_EQ(rig.logged("with error: No fill three"), 2);
  // Three failures from the first round and one from the new request make 4. The 3 s wait has room
  // for several more loads, so a retry would have raised the count.
  EXPECT_EQ(rig.logged("Interstitial ad fb failed"), 4) << "a failure of the third does not retry";
}

TEST(FBEventHandlerShow, AShowClearsTheFlagBeforeTheClose) {
  AdRig rig;
  rig.frames();
  rig.answer();
  ASSERT_TRUE(rig.mediation->showInterstitial());
  EXPECT_FALSE(rig.handler->is_Available_Interest) << "cleared at the show, not at the close";
  EXPECT_TRUE(rig.adOnScreen());
  rig.frames();
  EXPECT_EQ(rig.logged("Interstitial ad fb logged impression."), 1);
  rig.handler->ShowInterstitial();  // the handler alone: the flag is clear, so nothing
  EXPECT_TRUE(rig.adOnScreen());

  rig.network->clickShowing();
  rig.frames();
  EXPECT_EQ(rig.logged("Interstitial ad fb clicked."), 1);
  // Closes through the ad's own button, where other tests call closeShowing(), so the on-screen
  // control is covered too.
  rig.world->find("SampleAd/Backdrop/Close")->getComponent<engine::Button>()->click();
  rig.frames(2);
  EXPECT_FALSE(rig.world->find("SampleAd"));
  EXPECT_EQ(rig.logged("Interstitial ad did close."), 1);
  // The test asks for no load here; the flag can come back only through the load that the close
  // started.
  rig.answer();
  EXPECT_TRUE(rig.handler->is_Available_Interest) << "the close loads the next one";
}

TEST(FBEventHandlerShow, ASecondRequestWhileAnAdShowsReportsNotShownAndStartsAFreshLoad) {
  // The last argument sets the full-screen gap to 0 instead of the default 60 s, because this test
  // shows two ads within a second or two.
  AdRig rig(settingsText({}, R"(["partner"])", 0));
  rig.frames();
  rig.answer();
  ASSERT_TRUE(rig.mediation->showInterstitial());
  rig.frames();

  // The refused request still has an effect: the earlier show cleared the flag, so the handler
  // finds nothing available and loads again. That replaces its ad object while the network keeps
  // the old ad on screen.
  EXPECT_FALSE(rig.mediation->showInterstitial()) << "an ad is already on screen";
  EXPECT_EQ(rig.logged("interstitial not shown: an ad is on screen"), 1);
  ASSERT_TRUE(rig.handler->interstitialAd);
  EXPECT_FALSE(rig.handler->interstitialAd->isLoaded()) << "the shown one was disposed; a fresh one loads";
  rig.answer();
  EXPECT_TRUE(rig.handler->is_Available_Interest);
  EXPECT_TRUE(rig.adOnScreen()) << "the ad on screen stays until the player closes it";

  ASSERT_TRUE(rig.network->closeShowing());
  rig.frames(2);
  EXPECT_FALSE(rig.world->find("SampleAd"));
  EXPECT_EQ(rig.logged("Interstitial ad did close."), 0) << "a disposed ad raises nothing";
  EXPECT_TRUE(rig.handler->is_Available_Interest) << "the fresh one is kept for the next request";
  EXPECT_TRUE(rig.mediation->showInterstitial());
  EXPECT_TRUE(rig.adOnScreen());
}

TEST(FBEventHandlerShow, TheSampleAdvertisementSaysWhatItIs) {
  AdRig rig;
  rig.frames();
  rig.answer();
  rig.handler->ShowInterstitial();
  // The path follows the sample ad's object tree, so renaming or moving one of these objects
  // breaks the lookup.
  engine::GameObject* mark = rig.world->find("SampleAd/Backdrop/Frame/Mark");
  ASSERT_TRUE(mark);
  EXPECT_EQ(mark->getComponent<engine::Text>()->text, "SAMPLE ADVERTISEMENT");
  EXPECT_GE(rig.world->find("SampleAd")->getComponent<engine::Canvas>()->sortOrder, engine::AdNetwork::kSortOrder);
  EXPECT_TRUE(rig.world->find("SampleAd")->survivesLoads());
}

TEST(FBEventHandlerRewarded, AValidatedAndCompletedVideoHandsOverTwiceAndPaysOnce) {
  AdRig rig;
  rig.frames();
  int paid = 0;
  // Counts the payments that reach a subscriber, as opposed to the announcements in the log.
  rig.mediation->subscribeReward([&] { ++paid; });
  EXPECT_FALSE(rig.mediation->showRewardedVideo()) << "the first request starts the load";
  EXPECT_EQ(rig.handler->rewardedVideoAd->placement(), ad_testing::kRewarded);
  rig.answer();
  EXPECT_TRUE(rig.handler->is_Available_RewardVideo);
  ASSERT_TRUE(rig.mediation->showRewardedVideo());
  EXPECT_TRUE(rig.handler->is_Available_RewardVideo) << "set while it shows";
  // The rig's settings give no watchSeconds, so the default applies; the extra 0.1 s carries the
  // video past its end.
  rig.seconds(engine::PlacementBehaviour{}.watchSeconds + 0.1);
  EXPECT_EQ(rig.logged("Rewarded video ad validated by server"), 1);
  EXPECT_EQ(rig.logged("Rewarded video ad Completed by server"), 1);
  // Validation and completion each announce the reward, giving 2 log lines, yet the subscriber is
  // paid once. Paying per announcement would double the reward.
  EXPECT_EQ(rig.logged("reward announced"), 2);
  EXPECT_EQ(paid, 1);

  // Closing starts the next video's load at once.
  rig.network->closeShowing();
  rig.frames();
  EXPECT_EQ(rig.logged("Rewarded video ad did close."), 1);
  EXPECT_FALSE(rig.handler->is_Available_RewardVideo);
  ASSERT_TRUE(rig.handler->rewardedVideoAd);
  EXPECT_FALSE(rig.handler->rewardedVideoAd->isLoaded()) << "a new video, loading";
  rig.answer();
  EXPECT_TRUE(rig.handler->is_Available_RewardVideo);
  // The log is never cleared, so this is the first video's load plus the one started by the close.
  EXPECT_EQ(rig.logged("RewardedVideo ad loaded."), 2);
}

TEST(FBEventHandlerRewarded, AVideoClosedEarlyPaysNothingAndAFailedLoadDoesNotRetry) {
  AdRig rig(settingsText({{ad_testing::kRewarded, R"({"watchSeconds": 5})"}}));
  rig.frames();
  int paid = 0;
  rig.mediation->subscribeReward([&] { ++paid; });
  rig.handler->LoadRewardedVideo();
  rig.answer();
  rig.handler->ShowRewardedVideo();
  // Closes at 2 s of a 5 s video. The 5 s that follow run past the moment it would have finished,
  // so a late reward would be caught.
  rig.seconds(2);
  rig.network->closeShowing();
  rig.seconds(5);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(rig.logged("reward announced"), 0);

  AdRig failing(settingsText({{ad_testing::kRewarded, R"({"fills": false, "error": "Timeout"})"}}));
  failing.frames();
  failing.handler->LoadRewardedVideo();
  // Long enough for several loads; a single failure line shows that the rewarded video, unlike the
  // first two interstitial placements, is not retried.
  failing.seconds(3);
  EXPECT_EQ(failing.logged("RewardedVideo ad failed to load with error: Timeout"), 1);
  EXPECT_FALSE(failing.handler->is_Available_RewardVideo);
}

TEST(FBEventHandlerLifetime, ALoadStartedAgainDropsTheAnswerOfTheOneBefore) {
  AdRig rig;
  rig.frames();
  rig.seconds(ad_testing::kLatency / 2);
  rig.handler->LoadInterstitial();  // a show request while loading
  // With a latency of 0.5 s, the first load is due at 0.5 s and the one started at 0.25 s is due
  // at 0.75 s. This wait ends at 0.55 s, when only the dropped answer could have arrived; the next
  // ends at 0.8 s, after the second.
  rig.seconds(ad_testing::kLatency / 2 + 0.05);
  EXPECT_EQ(rig.logged("Interstitial ad fb loaded."), 0) << "the first object was disposed";
  rig.seconds(ad_testing::kLatency / 2);
  EXPECT_EQ(rig.logged("Interstitial ad fb loaded."), 1);
}

TEST(FBEventHandlerLifetime, TeardownDisposesBothAdsAndSaysSo) {
  AdRig rig;
  rig.frames();
  rig.handler->LoadRewardedVideo();
  // Destroyed while both loads are still pending, so the 2 s wait below would expose an answer
  // reaching the gone handler.
  rig.world->destroy(rig.handler->gameObject());
  rig.frames();
  EXPECT_EQ(rig.logged("InterstitialAdTest was destroyed!"), 1);
  EXPECT_FALSE(FBEventHandler::instance);
  rig.seconds(2);
  // Matches the rewarded video's line only; the interstitial's reads "ad fb loaded" and needs its
  // own check.
  EXPECT_EQ(rig.logged("ad loaded"), 0);
  EXPECT_EQ(rig.logged("Interstitial ad fb loaded."), 0);
  EXPECT_FALSE(rig.mediation->showInterstitial()) << "the mediation no longer asks a gone handler";
}

TEST(FBEventHandlerNetwork, OfflineLoadsFailWithTheNetworksError) {
  AdRig rig;
  // Goes offline before the first frame, so the very first load meets the error as well.
  rig.device->setOffline(true);
  rig.frames();
  rig.seconds(2);
  // One failure per interstitial placement: the fallback runs through all three even though the
  // cause is the same.
  EXPECT_EQ(rig.logged("Interstitial ad fb failed to load with error: Network unreachable"), 3);
  EXPECT_FALSE(rig.handler->is_Available_Interest);
}

}  // namespace
