/*
 * Tests playback at two levels: the audio system on a silent backend, and the SDL mixer backend on
 * its dummy driver. In the first, sources start voices in the system, the system passes them to
 * the backend, and the tests compare the two lists while frames move the voices along. Times are
 * exact there because they come from the world's clock. The mixer test calls the backend directly
 * and asks only which voices are sounding.
 */
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::SilentAudioBackend;
using testing_support::run;

namespace {

constexpr float kDt = 0.05f;  // 20 frames a second keeps clip lengths easy to reason about

engine::ClipRef clipOf(const std::string& name, float seconds) {
  // The samples are all zero; only their number matters, as it sets the length. Zero seconds gives
  // a clip with no samples.
  return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * AudioClip::kSampleRate)));
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    // The lambda runs when the scene loads, so source is null until loadScene(0) below, which has
    // to come after audio is installed.
    world = testing_support::makeWorld({{"Stage", [this](engine::World& w) { source = &addSource(w, "Speaker"); }},
                                        {"Empty", [](engine::World&) {}}});
    audio = &engine::installAudio(*world, /*headless=*/true);
    world->loadScene(0);
  }

  AudioSource& addSource(engine::World& w, const std::string& name) {
    auto& s = w.createObject(name).addComponent<AudioSource>();
    s.clip = clipOf("one second", 1.0f);
    return s;
  }
  // The cast holds only because the fixture installs audio as headless, which selects the silent
  // backend.
  SilentAudioBackend& backend() { return static_cast<SilentAudioBackend&>(audio->backend()); }
  // Throws for an unknown id, so a voice missing from the backend fails the test and cannot pass
  // as level 0.
  float backendLevel(engine::VoiceId id) { return backend().voices().at(id).level; }

  std::unique_ptr<engine::World> world;
  AudioSystem* audio = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioTest, HeadlessRunsAreSilentAndSaySo) {
  EXPECT_EQ(audio->backend().name(), "silent");
  EXPECT_TRUE(world->log().contains("audio: headless run: sound is silent"));
}

TEST_F(AudioTest, AVoiceLastsItsClipOnUnscaledTimeThenEnds) {
  world->time().setTimeScale(0);  // a stopped game does not stop sound
  source->play();
  ASSERT_TRUE(source->isPlaying());
  const engine::Voice& v = audio->voices().front();
  EXPECT_EQ(v.clip->name(), "one second");
  EXPECT_DOUBLE_EQ(*v.endsAt(world->time().unscaledTime()), world->time().unscaledTime() + 1.0);
  run(*world, 19, kDt);
  EXPECT_TRUE(source->isPlaying());
  // 19 frames of 0.05 s make 0.95 s. The 20th reaches the clip's full second, and in that same
  // frame the voice must leave both the system and the backend.
  EXPECT_NEAR(source->time(), 0.95f, 1e-4f);
  run(*world, 1, kDt);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio->voices().empty());
  EXPECT_TRUE(backend().voices().empty());
}

TEST_F(AudioTest, ALoopWrapsAndPlaysUntilStopped) {
  source->loop = true;
  source->play();
  run(*world, 50, kDt);  // 2.5 s
  EXPECT_TRUE(source->isPlaying());
  // 2.5 s into a looping one-second clip is the middle of its third pass.
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(backend().voices().empty());
}

TEST_F(AudioTest, LevelsAboveOnePlayAtFullLevel) {
  struct Case {
    float volume, heard;
  } cases[] = {{0.2f, 0.2f}, {1, 1}, {2, 1}, {5, 1}, {-1, 0}};
  for (const Case& c : cases) {
    source->volume = c.volume;
    source->play();
    // Each play starts a new voice, so the id has to be fetched again for every case.
    engine::VoiceId id = audio->voices().back().id;
    EXPECT_FLOAT_EQ(backendLevel(id), c.heard) << "volume " << c.volume;
  }
  // The volume is live: a change reaches a playing voice at the next frame.
  source->volume = 0.5f;
  run(*world, 1, kDt);
  EXPECT_FLOAT_EQ(backendLevel(audio->voices().back().id), 0.5f);
}

TEST_F(AudioTest, PlayRestartsTheOneVoiceWhileOneShotsOverlap) {
  source->play();
  run(*world, 10, kDt);
  source->play();
  // Playing again replaces the source's main voice and starts from 0, whereas the one-shots below
  // each add a voice. stop ends both kinds.
  ASSERT_EQ(audio->voices().size(), 1u);
  EXPECT_EQ(source->time(), 0);

  auto blip = clipOf("blip", 0.1f);
  source->playOneShot(blip, 0.5f);
  source->playOneShot(blip, 0.5f);
  EXPECT_EQ(audio->voicesOf("blip"), 2);
  EXPECT_FLOAT_EQ(backendLevel(audio->voices().back().id), 0.5f);
  source->stop();
  EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioTest, PauseOfAllHoldsEveryVoiceAndNewOnesUntilResumed) {
  auto& other = addSource(*world, "Other");
  source->play();
  other.play();
  other.pause();  // held by its source: stays held when all audio resumes
  run(*world, 4, kDt);
  audio->setPaused(true);
  auto& late = addSource(*world, "Late");
  late.play();
  run(*world, 100, kDt);
  // Only the 4 frames before the pause count, 4 times 0.05 s; the 100 frames under it add nothing.
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  EXPECT_EQ(late.time(), 0);
  for (const auto& [id, v] : backend().voices()) EXPECT_TRUE(v.paused) << v.clip;

  audio->setPaused(false);
  run(*world, 2, kDt);
  // Two frames after resuming add 0.1 s to both: source goes from 0.2 to 0.3, and late, started
  // under the pause, from 0 to 0.1.
  EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
  EXPECT_NEAR(late.time(), 0.1f, 1e-4f);
  EXPECT_FALSE(other.isPlaying());
  EXPECT_EQ(other.time(), 0);
  other.unpause();
  EXPECT_TRUE(other.isPlaying());
}

TEST_F(AudioTest, MuteKeepsVoicesRunningAtLevelZero) {
  source->play();
  audio->setMuted(true);
  // No frame has run since setMuted, so muting must reach the backend at once.
  EXPECT_FLOAT_EQ(backendLevel(audio->voices().front().id), 0);
  run(*world, 4, kDt);
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  audio->setMuted(false);
  EXPECT_FLOAT_EQ(backendLevel(audio->voices().front().id), 1);
}

TEST_F(AudioTest, SourcesGoneByASceneLoadOrHiddenStopTheirVoices) {
  auto& hidden = addSource(*world, "Hidden");
  hidden.loop = true;
  hidden.play();
  hidden.gameObject().setActive(false);
  EXPECT_EQ(audio->voices().size(), 0u);
  hidden.play();  // a source on a hidden object plays nothing
  EXPECT_EQ(audio->voices().size(), 0u);

  source->loop = true;
  source->play();
  // The loaded scene does not contain the source, so the pointer must not be used after this line;
  // only the voice lists are checked.
  world->loadScene(1);
  EXPECT_TRUE(audio->voices().empty());
  EXPECT_TRUE(backend().voices().empty());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
  // playOnAwake is set after the component has been added but before the build ends, so the source
  // must read it when the build ends and not when it is added.
  world->beginBuild();
  auto& s = addSource(*world, "Jingle");
  s.playOnAwake = true;
  world->endBuild();
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, TooManyVoicesCutTheOldestThatIsNotALoop) {
  source->loop = true;
  source->play();
  auto blip = clipOf("blip", 0.5f);
  // No frames run here, so no voice ends by itself. The loop and the blips make kMaxVoices + 11
  // starts, so 11 blips have to be cut while the loop, the oldest of all, stays.
  for (size_t i = 0; i < AudioSystem::kMaxVoices + 10; ++i) source->playOneShot(blip);
  EXPECT_EQ(audio->voices().size(), AudioSystem::kMaxVoices);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(backend().voices().size(), AudioSystem::kMaxVoices);
}

// The real backend on SDL's dummy driver, which needs no sound card.
TEST(MixerBackend, PlaysConvertedClipsOnChannelsOfTheirOwn) {
  engine::MixerOpenResult opened = engine::openMixerBackend("dummy");
  if (!opened.backend) GTEST_SKIP() << opened.error;
  auto& mixer = *opened.backend;
  EXPECT_EQ(mixer.name(), "SDL_mixer (dummy)");
  auto clip = clipOf("tone", 0.5f);
  constexpr engine::VoiceId kMany = 40;  // more than the channels it starts with
  // The last two arguments are loop and paused. Looping keeps a clip from finishing in real time
  // before it is checked.
  for (engine::VoiceId id = 1; id <= kMany; ++id) mixer.start(id, clip, 1.0f, true, false);
  for (engine::VoiceId id = 1; id <= kMany; ++id) EXPECT_TRUE(mixer.sounding(id)) << id;

  mixer.start(kMany + 1, clip, 1.0f, true, true);  // a loop, so no real time can play it out
  EXPECT_FALSE(mixer.sounding(kMany + 1));  // held: reaches the device once released
  mixer.setPaused(kMany + 1, false);
  EXPECT_TRUE(mixer.sounding(kMany + 1));
  mixer.setPaused(2, true);
  EXPECT_FALSE(mixer.sounding(2));
  EXPECT_TRUE(mixer.sounding(3));
  // Changing the level of a held voice must not start it again.
  mixer.setLevel(2, 0.5f);  // kept for when it resumes
  EXPECT_FALSE(mixer.sounding(2));
  mixer.setPaused(2, false);
  EXPECT_TRUE(mixer.sounding(2));

  for (engine::VoiceId id = 1; id <= kMany + 1; ++id) mixer.stop(id);
  for (engine::VoiceId id = 1; id <= kMany + 1; ++id) EXPECT_FALSE(mixer.sounding(id)) << id;
  mixer.start(kMany + 2, clipOf("empty", 0), 1.0f, false, false);  // nothing to play
  EXPECT_FALSE(mixer.sounding(kMany + 2));
}

}  // namespace
