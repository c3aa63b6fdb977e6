// The gallery: for each kind in each city, one windowed run through the screens a player meets,
// each saved by the scenario's `shot` lines as gallery/KIND_CITY_STATE.png, for a person to look
// at. The test checks that every picture is whole and not blank, and the few properties that
// are cheap to see in the pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "render/window/pictures.h"

namespace {

using window_test::difference;
using window_test::kWhole;
using window_test::load;
using window_test::Picture;
using window_test::Region;
using window_test::runGame;
using window_test::spread;

constexpr int kWidth = 1280, kHeight = 720;

// The states each run saves, in the order it meets them. "touch" is "keyboard" a frame later
// with the touch controls shown; "before_blow" the animal at the building's wall.
const char* const kStates[] = {"grid",  "confirm",  "purchase", "start",   "keyboard", "touch",
                               "before_blow", "blow", "collapse", "flame", "failure", "results"};

struct Gallery {
  const char* kind;
  const char* city;
};

void PrintTo(const Gallery& g, std::ostream* out) { *out << g.kind << " in " << g.city; }

class WindowGalleryTest : public ::testing::TestWithParam<Gallery> {};

TEST_P(WindowGalleryTest, EveryScreenIsDrawnWholeAndShowsWhatChanged) {
  const Gallery g = GetParam();
  const std::string name = std::string(g.kind) + "_" + g.city;
  const std::string folder = std::string(STOMPTOWN_WINDOW_OUTPUT) + "/gallery";
  std::filesystem::create_directories(folder);
  auto png = [&](const std::string& state) { return folder + "/" + name + "_" + state + ".png"; };
  for (const char* state : kStates) std::filesystem::remove(png(state));

  const std::string script = std::string(STOMPTOWN_SOURCE_DIR) + "/tests/scenarios/window/gallery/" + name + ".scn";
  // No ad panels: a sample ad would cover the completion panel.
  const std::string ads = std::string(STOMPTOWN_SOURCE_DIR) + "/tests/scenarios/no_panel_ads.json";
  ASSERT_EQ(runGame({"--save", ":memory:", "--seed", "1", "--date", "2026-03-10", "--ads", ads, "--scene", "MainMenu_ZR",
                     "--script", script, "--screenshot", png("results")}),
            0)
      << name << " failed in the window";

  std::vector<Picture> shots;
  for (const char* state : kStates) {
    shots.push_back(load(png(state)));
    const Picture& p = shots.back();
    ASSERT_EQ(p.width, kWidth) << state << " is missing or not full size";
    ASSERT_EQ(p.height, kHeight) << state;
    EXPECT_GT(spread(p), 10.0) << state << " came out blank";
  }
  auto shot = [&](const std::string& state) -> const Picture& {
    for (size_t i = 0; i < std::size(kStates); ++i)
      if (state == kStates[i]) return shots[i];
    return shots.front();
  };

  // The touch controls show a frame later over a still picture: the column of buttons at the
  // right edge changes much more than the street in the middle of the screen.
  const Region buttons{0.8, 0.52, 1.0, 1.0}, middle{0.35, 0.15, 0.65, 0.45};
  double controls = difference(shot("keyboard"), shot("touch"), buttons);
  double still = difference(shot("keyboard"), shot("touch"), middle);
  EXPECT_GT(controls, 20.0) << "the touch controls did not show at a touch";
  EXPECT_GT(controls, 5 * still) << "more than the controls changed between the two pictures";

  // A blow rocks and darkens the building ahead of the animal; the collapse takes it down.
  EXPECT_GT(difference(shot("before_blow"), shot("blow")), 2.0) << "the blow left no mark";
  EXPECT_GT(difference(shot("blow"), shot("collapse")), 2.0) << "the collapse shows nothing";
  // Each screen is a screen of its own.
  for (size_t i = 1; i < shots.size(); ++i)
    EXPECT_GT(difference(shots[i - 1], shots[i]), 1.0) << kStates[i] << " looks like " << kStates[i - 1];
}

INSTANTIATE_TEST_SUITE_P(KindsAndCities, WindowGalleryTest,
                         ::testing::Values(Gallery{"dinosaur", "ENV1"}, Gallery{"gorilla", "ENV1"},
                                           Gallery{"snake", "ENV1"}, Gallery{"dinosaur", "ENV2"},
                                           Gallery{"gorilla", "ENV2"}, Gallery{"snake", "ENV2"}),
                         [](const ::testing::TestParamInfo<Gallery>& info) {
                           return std::string(info.param.kind) + "_" + info.param.city;
                         });

}  // namespace
