/*
 * Checks the sound catalogue component against a headless audio system, so voices can be counted,
 * timed and read for level without a sound device. A fixture loads a scene that holds the
 * catalogue, and a table of expected rows says what each source must carry. The tests reach
 * sources and operations by name through the class registry, or call the handler directly, and
 * then read the outcome from the audio system's list of voices. World, audio system and handler
 * are shared within one test and made afresh for the next.
 */
#include "audio/AudioHandler.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario.h"
#include "content/sounds.h"
#include "platform/core/class_info.h"
#include "support/test_world.h"

using engine::AudioSource;
using testing_support::run;

namespace {

// The catalogue: source field, clip, loop, starts at once, volume, and the operation that plays it.
struct Row {
  const char* source;
  const char* clip;
  bool loop, playAwake;
  float volume;
  const char* op;
};
// Row order matters: the creation test compares row i with the i-th AudioSource on the object. The
// music has no operation here because playMusic takes an argument and has a test of its own.
const Row kCatalogue[] = {
    {"DinsaurSoundSource", "DinosaurSound", false, false, 2, "PlayRaorSound"},
    {"bgMusicAudioSource", "bgMusic", true, true, 0.2f, nullptr},
    {"buttonClickSource", "buttonClick", false, false, 1, "playButtonClickSound"},
    {"HornClickSource", "horn", false, false, 1, "playHornClickSound"},
    {"FailedClickSource", "Failed", false, false, 1, "playFailSound"},
    {"CompleteClickSource", "Complete", false, false, 1, "playCompleteSound"},
    {"WoodenClipSource", "woodenclip", false, false, 1, "playwoodenclipSound"},
    {"StreetLightSource", "StreetLightsClip", false, false, 1, "playStreetLightsSound"},
    {"BarrelClipSource", "BarrelClip", false, false, 1, "playBarrelClipSound"},
    {"MetalFenceSource", "MetalFenceClip", false, false, 3, "playMetalFenceSound"},
    {"MailBoxSource", "MailBoxClip", false, false, 1, "playMailBoxSound"},
    {"BrickWallCollisionSource", "BrickWallCollisionClip", false, false, 3, "playBrickWallCollisionSound"},
    {"LoadingSoundSource", "Loading_Sound", true, false, 1, "playLoadingSound"},
    {"Gascylindersource", "GasCylinder", false, false, 4, "PlayGasCylinderSound"},
    {"Treesoundsource", "TreeClip", false, false, 2, "PlayTreesound"},
    {"CarsoundSource", "CarCollisonClip", false, false, 3, "PlayCarsounds"},
    {"HousesoundSource", "HouseCollisionClip", false, false, 5, "playHousesounds"},
    {"PoleSource", "Polesoundclip", false, false, 3, "PlayPolesound"},
    {"HelpSource", "Helpsound", false, false, 1, "PlayHelp"},
    {"FemalesoundSource", "SoundFemale", false, false, 1, "PlayFemaleSound"},
};

class AudioHandlerTest : public ::testing::Test {
 protected:
  // The audio system goes in before the scene loads, since the music starts during the load and
  // its voice is expected in this system. The handler is read last, as the load is what sets the
  // instance.
  AudioHandlerTest() {
    world = testing_support::makeWorld({{"Level", [](engine::World& w) { content::makeSoundCatalogue(w); }},
                                        {"Menu", [](engine::World&) {}}});
    audio = &engine::installAudio(*world, /*headless=*/true);
    world->loadScene(0);
    handler = AudioHandler::instance;
  }

  const engine::ClassInfo& table() { return *engine::ClassRegistry::get().byName("AudioHandler"); }
  // The name must be a registered field that holds a component: std::get throws for another kind
  // of value, and the cast to AudioSource is unchecked.
  AudioSource* source(const char* field) {
    auto v = table().field(field)->get(*handler);
    return static_cast<AudioSource*>(std::get<engine::Component*>(v));
  }
  void call(const char* op, engine::Value arg = {}) { table().operation(op)->call(*handler, arg); }
  // Gives the first voice with that clip, or null if there is none. The pointer leads into the
  // audio system's own list, so read it before voices start or end.
  const engine::Voice* voiceOf(const char* clip) {
    for (const auto& v : audio->voices())
      if (v.clip->name() == clip) return &v;
    return nullptr;
  }

  std::unique_ptr<engine::World> world;
  engine::AudioSystem* audio = nullptr;
  AudioHandler* handler = nullptr;
};

TEST_F(AudioHandlerTest, CreationMakesTheTwentySourcesInOrderAndStartsTheMusic) {
  ASSERT_NE(handler, nullptr);
  auto sources = handler->gameObject().getComponents<AudioSource>();
  // Stops the test on a wrong count, because the loop indexes the table by source.
  ASSERT_EQ(sources.size(), std::size(kCatalogue));
  for (size_t i = 0; i < sources.size(); ++i) {
    const Row& row = kCatalogue[i];
    AudioSource* s = source(row.source);
    EXPECT_EQ(s, sources[i]) << row.source;
    ASSERT_TRUE(s->clip) << row.source;
    EXPECT_EQ(s->clip->name(), row.clip);
    EXPECT_EQ(s->loop, row.loop) << row.source;
    EXPECT_EQ(s->playOnAwake, row.playAwake) << row.source;
    EXPECT_EQ(s->volume, row.volume) << row.source;
  }
  // Only the music row starts at once, so the single voice, and thus the front one, is the music.
  ASSERT_EQ(audio->voices().size(), 1u);
  EXPECT_TRUE(source("bgMusicAudioSource")->isPlaying());
  EXPECT_FLOAT_EQ(audio->voices().front().level, 0.2f);
}

TEST_F(AudioHandlerTest, EachOperationPlaysItsOwnSourceAtFullLevelAtMost) {
  for (const Row& row : kCatalogue) {
    if (!row.op) continue;
    call(row.op);
    EXPECT_TRUE(source(row.source)->isPlaying()) << row.op;
    const engine::Voice* v = voiceOf(row.clip);
    ASSERT_NE(v, nullptr) << row.op;
    // Volumes above 1 stay on the source but are capped in the voice: the house sound's 5 gives
    // min(5, 1) = 1.
    EXPECT_FLOAT_EQ(v->level, std::min(row.volume, 1.0f)) << row.op;
  }
  // Nineteen operations plus the music make twenty voices; no frame runs in between, so none has
  // had time to end.
  EXPECT_EQ(audio->voices().size(), std::size(kCatalogue));  // different sounds overlap
  EXPECT_EQ(world->log().lines().back(), "Play");  // written after the female cry starts
}

TEST_F(AudioHandlerTest, ASoundAskedForTwiceHasOneVoiceRestartedFromTheStart) {
  handler->playMetalFenceSound();
  // Moves the first voice off its start, so that a time of 0 at the end proves a restart.
  run(*world, 10);
  handler->playMetalFenceSound();  // two fences knocked in the same frame
  handler->playMetalFenceSound();
  handler->PlayCarsounds();
  EXPECT_EQ(audio->voicesOf("MetalFenceClip"), 1);
  EXPECT_EQ(audio->voicesOf("CarCollisonClip"), 1);
  EXPECT_EQ(source("MetalFenceSource")->time(), 0);
}

TEST_F(AudioHandlerTest, PlayMusicStopsRestartsOrLeavesTheMusic) {
  AudioSource* music = source("bgMusicAudioSource");
  run(*world, 30);
  float played = music->time();
  ASSERT_GT(played, 0.4f);

  // An argument of 0 leaves the music alone. No frame has run since the time was read, so it must
  // match exactly.
  call("playMusic", 0);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->time(), played);
  call("playMusic", -2);
  EXPECT_FALSE(music->isPlaying());
  // Stopping music that is already stopped changes nothing.
  call("playMusic", -2);
  EXPECT_FALSE(music->isPlaying());
  call("playMusic", -1);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->time(), 0);
  // Without these frames the time would still be 0 and the restart below would prove nothing.
  run(*world, 30);
  call("playMusic", -1);  // from the beginning again
  EXPECT_EQ(music->time(), 0);
  EXPECT_EQ(audio->voicesOf("bgMusic"), 1);
}

TEST_F(AudioHandlerTest, SoundOffHoldsTheMusicAndEverySoundAskedFor) {
  audio->setPaused(true);
  handler->PlayRaorSound();
  run(*world, 30);
  // The music and the roar both hold a voice while paused, but neither sounds nor advances. The
  // music is at 0 too, since no frame ran before the pause.
  ASSERT_EQ(audio->voices().size(), 2u);
  for (const auto& v : audio->voices()) {
    EXPECT_FALSE(audio->backend().sounding(v.id)) << v.clip->name();
    EXPECT_EQ(v.position, 0.0) << v.clip->name();
  }
  audio->setPaused(false);
  // The roar asked for during the pause sounds once it is lifted, with no second call.
  EXPECT_TRUE(audio->backend().sounding(voiceOf("DinosaurSound")->id));
}

TEST_F(AudioHandlerTest, AGoneCatalogueReadsAbsentAndTheNewestIsTheOne) {
  auto& second = world->createObject("Second").addComponent<AudioHandler>();
  EXPECT_EQ(AudioHandler::instance, &second);
  // A catalogue without clips has sources that play nothing.
  second.playMetalFenceSound();
  second.playMusic(-1);
  EXPECT_EQ(audio->voices().size(), 1u);  // the first catalogue's music

  // Leaving the scene takes both catalogues and the music's voice with it, so the fixture's
  // handler must not be used after this.
  world->loadScene("Menu");
  EXPECT_EQ(AudioHandler::instance, nullptr);
  EXPECT_TRUE(audio->voices().empty());
}

TEST_F(AudioHandlerTest, ScenariosPlayAndCheckSoundsByName) {
  std::ostringstream out;
  app::ScenarioDriver driver(*world, 1.0f / 60, out);
  // A source field compares as true while it plays, so the stopped music reads false although its
  // source still exists. The wait of 1.1 seconds outlasts the fence clip, which does not loop.
  auto result = driver.runText(
      "call AudioHandler.playMetalFenceSound\n"
      "expect AudioHandler.MetalFenceSource == true\n"
      "call AudioHandler.playMusic -2\n"
      "expect AudioHandler.bgMusicAudioSource == false\n"
      "wait 1.1\n"
      "expect AudioHandler.MetalFenceSource == false\n",
      "audio.scn");
  EXPECT_EQ(result, app::ScenarioResult::Passed) << out.str();
}

}  // namespace
