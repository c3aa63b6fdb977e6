/*
 * Turns a table of named recipes into audio clips and hands them out by name. A request to sound()
 * looks first in a map guarded by a mutex and, on a miss, goes to synthesise(), which finds the
 * table row and wraps its generator in a clip that has a length but no samples yet. When the
 * samples are needed, the generator runs and finish() fades and levels its output.
 * makeSoundCatalogue() walks the same table through soundNames(), so a new row reaches the
 * catalogue with no further wiring.
 */
#include "content/sounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "audio/AudioHandler.h"
#include "content/sound_recipes.h"
#include "content/sound_synth.h"

namespace content {

namespace {

using recipes::Samples;

struct Recipe {
  std::string_view name;
  Samples (*make)();
  float seconds;  // the clip's length, known before it is made; the recipe makes exactly this
  bool loops;     // joins end to start: no fade
};

// Names are matched exactly, spelling and case included. Recipes that take parameters sit in
// lambdas without captures, because only those convert to the plain function pointer in `make`.
const Recipe kRecipes[] = {
    {"DinosaurSound", recipes::roar, 1.8f, false},
    {"bgMusic", recipes::music, 8.0f, true},
    {"buttonClick", recipes::click, 0.06f, false},
    {"horn", recipes::horn, 0.7f, false},
    {"Failed", recipes::failed, 1.7f, false},
    {"Complete", recipes::complete, 1.4f, false},
    {"woodenclip", recipes::wood, 0.45f, false},
    {"StreetLightsClip", recipes::streetLight, 0.9f, false},
    {"BarrelClip", recipes::barrel, 0.8f, false},
    {"MetalFenceClip", recipes::fence, 1.0f, false},
    {"MailBoxClip", recipes::mailBox, 0.5f, false},
    {"BrickWallCollisionClip", recipes::brickWall, 1.2f, false},
    {"Loading_Sound", recipes::loading, 2.0f, true},
    {"GasCylinder", [] { return recipes::explosion(1.6f, 53, 70); }, 1.6f, false},
    {"TreeClip", recipes::tree, 1.2f, false},
    {"CarCollisonClip", recipes::car, 1.4f, false},
    {"HouseCollisionClip", recipes::house, 2.6f, false},
    {"Polesoundclip", recipes::pole, 1.4f, false},
    {"Helpsound", [] { return recipes::scream(59, 230, 330, 250, {800, 1200, 2500}); }, 1.0f, false},
    {"SoundFemale", [] { return recipes::scream(61, 480, 720, 600, {900, 1700, 2900}); }, 1.0f, false},
};

/// Peak at 0.9; a clip that does not loop fades in and out over a few milliseconds (no clicks).
void finish(Samples& s, bool loops) {
  using synth::samplesFor;
  // The fades come before the peak is measured, so a clip whose loudest sample lies inside a fade
  // still ends up at 0.9. The min keeps a clip shorter than a fade within its bounds.
  if (!loops) {
    size_t in = std::min(s.size(), static_cast<size_t>(samplesFor(0.001f)));
    size_t out = std::min(s.size(), static_cast<size_t>(samplesFor(0.005f)));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  }
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  // An empty or silent clip has peak 0 and is left alone, which avoids dividing by zero. A peak of
  // 1.8 scales everything by 0.5.
  if (peak > 0)
    for (float& x : s) x *= 0.9f / peak;
}

const Recipe* recipe(std::string_view name) {
  for (const Recipe& r : kRecipes)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace

const std::vector<std::string_view>& soundNames() {
  static const std::vector<std::string_view> kNames = [] {
    std::vector<std::string_view> names;
    for (const Recipe& r : kRecipes) names.push_back(r.name);
    return names;
  }();
  return kNames;
}

engine::ClipRef synthesise(std::string_view name) {
  const Recipe* r = recipe(name);
  if (!r) return nullptr;
  // Made when first played (or warmed): a headless run never pays for the music.
  auto make = [r] {
    // `r` points into the static table, so it is still valid however late the samples are made.
    Samples samples = r->make();
    finish(samples, r->loops);
    return samples;
  };
  return std::make_shared<engine::AudioClip>(std::string(name), static_cast<size_t>(synth::samplesFor(r->seconds)),
                                             make);
}

engine::ClipRef sound(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, engine::ClipRef, std::less<>> made;
  // Held across lookup and insertion, so two threads asking for the same new name share one clip.
  std::lock_guard lock(mutex);
  if (auto it = made.find(name); it != made.end()) return it->second;
  engine::ClipRef clip = synthesise(name);
  // Unknown names are not stored; each request for one searches the table again and returns null.
  if (clip) made.emplace(std::string(name), clip);
  return clip;
}

AudioHandler& makeSoundCatalogue(engine::World& world, engine::GameObject* parent) {
  // The clips are set before the catalogue wakes, as scene data would be.
  world.beginBuild();
  auto& handler = world.createObject("AudioHandler", parent).addComponent<AudioHandler>();
  for (std::string_view name : soundNames()) handler.setClip(name, sound(name));
  world.endBuild();
  return handler;
}

}  // namespace content
