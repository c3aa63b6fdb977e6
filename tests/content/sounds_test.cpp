/*
 * Checks the synthesised sound clips: their range, repeatability, ends and lengths, and when their
 * samples are made. content::sound hands out one cached clip per name and content::synthesise a
 * fresh one, so the tests can hold one against the other. A clip knows its length from the start
 * but makes its samples when they are first asked for.
 */
#include "content/sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "menus/menu_run.h"
#include "platform/audio/audio.h"

namespace {

TEST(Sounds, EveryClipIsMadeOnceAndStaysInRange) {
  ASSERT_EQ(content::soundNames().size(), 20u);
  for (std::string_view name : content::soundNames()) {
    engine::ClipRef clip = content::sound(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(content::sound(name), clip) << name;  // cached
    EXPECT_GT(clip->length(), 0.03f) << name;
    float peak = 0;
    for (float x : clip->samples()) {
      ASSERT_TRUE(std::isfinite(x)) << name;
      peak = std::max(peak, std::fabs(x));
    }
    // The peak is taken over absolute values, so a clip reaching -0.9 passes as well as one
    // reaching 0.9.
    EXPECT_NEAR(peak, 0.9f, 1e-4f) << name;
  }
  EXPECT_EQ(content::sound("NoSuchClip"), nullptr);
}

TEST(Sounds, TheSameSamplesEveryRun) {
  // The samples must be exactly equal, with no tolerance, so synthesis may not depend on anything
  // that changes between calls.
  for (std::string_view name : {"DinosaurSound", "bgMusic", "BrickWallCollisionClip"})
    EXPECT_EQ(content::synthesise(name)->samples(), content::sound(name)->samples()) << name;
}

TEST(Sounds, LoopsJoinWithoutAJumpAndOneShotsEndInSilence) {
  for (std::string_view name : content::soundNames()) {
    const auto& s = content::sound(name)->samples();
    // A new looping clip has to be named here, or it is held to the one-shot rule of ending on
    // exactly zero.
    bool loops = name == "bgMusic" || name == "Loading_Sound";
    if (loops) {
      // The step across the join is like the steps beside it.
      size_t n = s.size();
      float beside = std::max(std::fabs(s[1] - s[0]), std::fabs(s[n - 1] - s[n - 2]));
      // With neighbouring steps of 0.01 and 0.02 the limit is 0.041. The small constant leaves
      // room when both ends are nearly flat.
      EXPECT_LE(std::fabs(s[0] - s[n - 1]), 2 * beside + 1e-3f) << name;
    } else {
      EXPECT_EQ(s.back(), 0.0f) << name;
    }
  }
}

TEST(Sounds, TheLengthIsKnownBeforeTheSamplesAreMade) {
  for (std::string_view name : content::soundNames()) {
    // A cached clip may already have its samples from an earlier test, so a fresh one is needed.
    engine::ClipRef clip = content::synthesise(name);
    EXPECT_FALSE(clip->made()) << name;
    float promised = clip->length();
    size_t count = clip->samples().size();
    EXPECT_TRUE(clip->made()) << name;
    // Adding 0.5 before the cast rounds to the nearest count: 1000.7 becomes 1001.
    EXPECT_EQ(count, static_cast<size_t>(promised * engine::AudioClip::kSampleRate + 0.5f)) << name;
    EXPECT_EQ(clip->length(), promised) << name;
  }
}

TEST(Sounds, AHeadlessMainMenuPlaysItsMusicWithoutMakingIt) {
  // The clips are kept for the whole process and earlier tests make the music, so the menu runs
  // in a fresh process: gtest's threadsafe style starts this binary again for this test alone.
#if GTEST_HAS_DEATH_TEST
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The block runs in the child process, so its findings come back as text on stderr and are
  // matched there. A voice count of -1 would mean that the world has no audio system.
  EXPECT_EXIT(
      {
        bool madeBefore = content::sound("bgMusic")->made();
        menu_testing::MenuRun run;
        run.world->frame(1.0f / 60);
        auto* audio = run.world->system<engine::AudioSystem>();
        std::fprintf(stderr, "made before: %d, voices: %d, made after: %d\n", madeBefore ? 1 : 0,
                     audio ? audio->voicesOf("bgMusic") : -1, content::sound("bgMusic")->made() ? 1 : 0);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "made before: 0, voices: 1, made after: 0");
  GTEST_FLAG_SET(death_test_style, style);
#else
  GTEST_SKIP() << "this build starts no processes";
#endif
}

}  // namespace
