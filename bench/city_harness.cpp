// The frame-cost harness: plays a level of a city headless with the autopilot, as a player would,
// and reports what its frames cost, beside the floor (bare Bullet and bare Detour on the same
// bodies and agents). Should the autopilot end the level before the measured frames are done, the
// rest are played in free play with scripted input, and the report says from which frame. With
// --draw-calls it opens a window instead and prints the renderer's draw calls for one frame.
// --trace-over MS describes each frame that costs more than MS milliseconds, phase by phase.
// bench/run drives it; see there for the figures it is held to.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autopilot/autopilot.h"
#include "app/cli.h"
#include "app/game.h"
#include "app/scenario.h"
#include "platform/core/assets.h"
#include "platform/core/bare_floor.h"
#include "platform/physics/collider.h"
#include "platform/core/device.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/time.h"

#ifdef STOMPTOWN_HAVE_RENDER
#include "render/gl_clock.h"
#include "render/window.h"
#endif

namespace {

struct Args {
  std::string city = "ENV1";
  // The level the autopilot plays: one that keeps it busy past the measured frames in both
  // cities, with a long way between its targets (buildings) and walkers eaten on the way.
  keys::Kind kind = keys::Kind::Gorilla;
  int level = 7;
  bool scripted = false;  // scripted input in free play from the start, no autopilot
  int scale = 1;
  int frames = 1800;      // measured frames, after the warm-up
  int warmup = 60;
  int bareEvery = 2;      // the floor is measured on every n-th frame
  int knock = 0;          // props knocked at once after the run; 0 for none
  double startupMs = -1;  // measured by bench/run, echoed into the report
  int drawCalls = -1;     // likewise
  std::vector<double> drawCpuMs, drawGlMs;  // likewise, a median per quality from the lowest
  bool drawMode = false;
  double traceOverMs = -1;  // frames that cost more are described on stderr; below 0 for none
};

double gTraceOverMs = -1;

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "harness: %s\n", message.c_str());
  std::exit(2);
}

Args parse(int argc, char** argv) {
  Args a;
  auto number = [&](int& i, const char* flag) {
    if (i + 1 >= argc) fail(std::string(flag) + " needs a value");
    char* end = nullptr;
    double v = std::strtod(argv[++i], &end);
    if (!end || *end || !std::isfinite(v)) fail(std::string(flag) + ": not a number: '" + argv[i] + "'");
    return v;
  };
  for (int i = 1; i < argc; ++i) {
    std::string f = argv[i];
    if (f == "--city" && i + 1 < argc) a.city = argv[++i];
    else if (f == "--kind" && i + 1 < argc) {
      std::string kind = argv[++i];
      if (kind == "dinosaur") a.kind = keys::Kind::Dino;
      else if (kind == "gorilla") a.kind = keys::Kind::Gorilla;
      else if (kind == "snake") a.kind = keys::Kind::Snake;
      else fail("--kind: dinosaur, gorilla or snake, not '" + kind + "'");
    } else if (f == "--level") a.level = static_cast<int>(number(i, "--level"));
    else if (f == "--scripted") a.scripted = true;
    else if (f == "--scale") a.scale = static_cast<int>(number(i, "--scale"));
    else if (f == "--frames") a.frames = static_cast<int>(number(i, "--frames"));
    else if (f == "--warmup") a.warmup = static_cast<int>(number(i, "--warmup"));
    else if (f == "--bare-every") a.bareEvery = static_cast<int>(number(i, "--bare-every"));
    else if (f == "--knock") a.knock = static_cast<int>(number(i, "--knock"));
    else if (f == "--startup-ms") a.startupMs = number(i, "--startup-ms");
    else if (f == "--draw-calls-value") a.drawCalls = static_cast<int>(number(i, "--draw-calls-value"));
    else if (f == "--draw-calls") a.drawMode = true;
    else if (f == "--draw-cpu-values" || f == "--draw-gl-values") {
      if (i + 1 >= argc) fail(f + " needs a value");
      std::vector<double>& to = f == "--draw-cpu-values" ? a.drawCpuMs : a.drawGlMs;
      std::istringstream in(argv[++i]);
      for (double v; in >> v;) to.push_back(v);
      if (!in.eof()) fail(f + ": not numbers: '" + argv[i] + "'");
    }
    else if (f == "--trace-over") a.traceOverMs = number(i, "--trace-over");
    else fail("unknown flag or missing value: '" + f + "'");
  }
  if (a.scale < 1 || a.scale > 100) fail("--scale: 1 to 100");
  if (a.level < 1 || a.level > 10) fail("--level: 1 to 10");
  if (a.city != "ENV1" && a.city != "ENV2") fail("--city: ENV1 or ENV2, not '" + a.city + "'");
  if (a.frames < 1 || a.warmup < 0 || a.bareEvery < 1 || a.knock < 0) fail("--frames, --warmup, --bare-every, --knock: out of range");
  return a;
}

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

void runScript(engine::World& world, float dt, const std::string& text, const std::string& name) {
  std::ostringstream out;
  app::ScenarioDriver driver(world, dt, out);
  if (driver.runText(text, name) != app::ScenarioResult::Passed) fail(name + ": " + out.str());
}

/// The names of the city file's top-level objects that make up the town itself: everything but
/// the players' places and the level's target groups, which belong to one copy only.
std::vector<std::string> cityRoots(const std::string& city) {
  std::string path = engine::assetPath("cities/" + city + ".json");
  std::ifstream in(path);
  nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
  if (file.is_discarded() || !file.contains("objects")) fail(path + ": not a city file");
  std::vector<std::string> names;
  for (const auto& o : file["objects"]) {
    std::string name = o.value("name", "");
    if (name != "SpawnPoints" && name != "Targets" && !name.empty()) names.push_back(name);
  }
  return names;
}

/// Copies the town onto a grid `scale` times its area: copy k sits at column k % w, row k / w.
/// The town's roots are copied together under one parent, so that references between them
/// (walkers and their routes) stay within each copy.
void replicate(engine::World& world, const std::string& city, int scale) {
  float pitch = 200;
  if (engine::GameObject* ground = world.find("Ground"))
    if (auto* box = ground->getComponent<engine::BoxCollider>())
      pitch = std::max(box->size().x * ground->transform().lossyScale().x, box->size().z * ground->transform().lossyScale().z);
  int width = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(scale))));
  std::vector<engine::GameObject*> originals;
  for (const std::string& name : cityRoots(city))
    for (engine::GameObject* root : world.roots())
      if (root->name == name) originals.push_back(root);
  engine::GameObject& town = world.createObject("Town");
  for (engine::GameObject* o : originals) o->setParent(&town);
  for (int k = 1; k < scale; ++k) {
    engine::Vec3 offset{pitch * static_cast<float>(k % width), 0, pitch * static_cast<float>(k / width)};
    world.instantiate(town, offset, engine::Quat::identity());
  }
  for (engine::GameObject* o : originals) o->setParent(nullptr);
  world.destroy(town);
}

bool shown(engine::World& world, std::string_view path) {
  engine::GameObject* o = world.find(path);
  return o && o->activeInHierarchy();
}

/// Where the navmesh of the town copied `scale` times is kept between runs:
/// $XDG_CACHE_HOME/stomptown, else ~/.cache/stomptown, else the system's temporary folder.
std::string bakeCachePath(const Args& a) {
  std::filesystem::path dir;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) dir = std::filesystem::path(xdg) / "stomptown";
  else if (const char* home = std::getenv("HOME"); home && *home) dir = std::filesystem::path(home) / ".cache" / "stomptown";
  else dir = std::filesystem::temp_directory_path() / "stomptown";
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) fail(dir.string() + ": " + error.message());
  return (dir / (a.city + "-x" + std::to_string(a.scale) + ".nav")).string();
}

/// Copies the town onto the larger grid when scaled, then runs the scene's first frame.
void buildTown(engine::World& world, const Args& a, float dt) {
  if (a.scale > 1) {
    replicate(world, a.city, a.scale);
    world.frame(dt);  // the copies join the world
    if (auto* nav = world.system<engine::Navigation>()) {
      // The larger town is baked once into a cache outside the source tree, then loaded.
      nav->useBakedFile(bakeCachePath(a));
      nav->setRewriteStale(true);
      nav->bake(world);
      nav->setRewriteStale(false);
    }
  }
  world.frame(dt);
}

app::DemoLevel levelOf(const Args& a, bool challenge) { return {a.kind, a.city == "ENV2" ? 2 : 1, challenge, a.level}; }

/// Enters the city in free play (no level to end the run) and presses through the panels before
/// play with the scenario driver: the way in of the scripted input. Returns the seconds from
/// asking for the scene to its first frame.
double enterFreePlay(engine::World& world, const Args& a, float dt) {
  double start = now();
  app::startDemoLevel(world, levelOf(a, false));
  buildTown(world, a, dt);
  double built = now() - start;
  runScript(world, dt,
            "wait 1\nclick Panels/PlayButton\nwait 2.5\nclick Panels/StatementPanel/Box/Start\nframes 1\n"
            "expect timescale == 1\n",
            "start of free play");
  return built;
}

/// Enters the level that the autopilot plays and lets it press through the panels before play,
/// up to the first frame after the mission statement. Returns the seconds from asking for the
/// scene to its first frame.
double enterLevel(engine::World& world, const Args& a, float dt, app::Autopilot& pilot) {
  double start = now();
  app::startDemoLevel(world, levelOf(a, true));
  buildTown(world, a, dt);
  double built = now() - start;
  bool statement = false;
  for (int f = 0; !(statement && !shown(world, "Panels/StatementPanel") && world.time().timeScale() == 1); ++f) {
    if (f > 60 * 30) fail("the autopilot did not get past the panels before play in 30 s: " + pilot.describe());
    statement = statement || shown(world, "Panels/StatementPanel");
    if (pilot.step() != app::Autopilot::Outcome::Playing) fail("the level ended before play began");
    world.frame(dt);
  }
  return built;
}

/// Describes a frame that cost more than --trace-over asked: each phase and each reporting
/// facility, in milliseconds.
void trace(engine::World& world, const char* what, int frame) {
  const engine::FrameCosts& c = world.frameCosts();
  if (gTraceOverMs < 0 || c.frame.last * 1000 <= gTraceOverMs) return;
  std::string line = std::string(what) + " " + std::to_string(frame) + ":";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, " %.3f ms;", c.frame.last * 1000);
  line += buffer;
  for (int k = 0; k < engine::FrameCosts::kPhases; ++k) {
    std::snprintf(buffer, sizeof buffer, " %s %.3f", std::string(engine::FrameCosts::name(static_cast<engine::FrameCosts::Phase>(k))).c_str(),
                  c.phases[k].last * 1000);
    line += buffer;
  }
  for (const auto& sys : c.systems) {
    std::snprintf(buffer, sizeof buffer, "; %s %.3f", sys.name.c_str(), sys.cost.last * 1000);
    line += buffer;
  }
  std::fprintf(stderr, "harness: %s\n", line.c_str());
}

/// Walks the streets: forward always, a turn of a second every four, sprinting half the time,
/// and each attack in turn about three times a second.
void steer(engine::Input& input, int frame) {
  const char* kAttacks[] = {"Attack", "Attack1", "Attack2"};
  input.setAxis("Vertical", 1, "harness");
  int cycle = frame % 240;
  input.setAxis("Horizontal", cycle < 60 ? ((frame / 240) % 2 ? 1.0f : -1.0f) : 0.0f, "harness");
  input.setButton("Sprint", (frame / 480) % 2 == 1, "harness");
  for (int i = 0; i < 3; ++i) input.setButton(kAttacks[i], frame % 60 == i * 20, "harness");
}

/// One measured frame; a function of its own so that a profiler can be told to count only these
/// (valgrind --tool=callgrind --toggle-collect='*playFrame*').
[[gnu::noinline]] void playFrame(engine::World& world, float dt) { world.frame(dt); }

struct Samples {
  std::vector<double> frame, logic, physics, nav, barePhysics, bareNav;
};

double navCost(const engine::FrameCosts& c) {
  for (const auto& s : c.systems)
    if (s.name == "navigation") return s.cost.last;
  return 0;
}

struct TownCounts {
  int props = 0, walkers = 0, grazers = 0, buildings = 0;
};

/// What the town holds now, counted as the city file groups it: the children of every "Props",
/// "Pedestrians", "Herd" and "Buildings" group, at the top or in a copy of the town.
TownCounts countTown(engine::World& world) {
  TownCounts n;
  auto count = [&n](const engine::GameObject& group) {
    int children = static_cast<int>(group.children().size());
    if (group.name == "Props") n.props += children;
    else if (group.name == "Pedestrians") n.walkers += children;
    else if (group.name == "Herd") n.grazers += children;
    else if (group.name == "Buildings") n.buildings += children;
  };
  for (engine::GameObject* root : world.roots()) {
    count(*root);
    if (root->name == "Town")
      for (engine::GameObject* group : root->children()) count(*group);
  }
  return n;
}

double peakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

/// The town's props, as the city file groups them: the children of every "Props" group, at the
/// top or in a copy of the town, still standing (no rigid body yet).
std::vector<engine::GameObject*> standingProps(engine::World& world) {
  std::vector<engine::GameObject*> props;
  auto take = [&](const engine::GameObject& group) {
    if (group.name != "Props") return;
    for (engine::GameObject* p : group.children())
      if (p->activeInHierarchy() && !p->getComponent<engine::Rigidbody>() && p->getComponent<engine::Collider>())
        props.push_back(p);
  };
  for (engine::GameObject* root : world.roots()) {
    take(*root);
    if (root->name == "Town")
      for (engine::GameObject* group : root->children()) take(*group);
  }
  return props;
}

/// Knocks `count` of the town's props at once the way the animal does (a contact from the
/// player's collider: each prop turns into a rigid body, is pushed, pays and sounds, and ends
/// its knock 3 seconds after it lands), and returns the frame costs (ms) from the knock until
/// every prop has settled or been hidden. The props nearest the player are taken; when the
/// town has fewer, copies of its props stand in a square beside the player. Each is then thrown
/// as a swipe would (a few metres a second), so that they fly and land on each other.
std::vector<double> knockProps(engine::World& world, int count, float dt, int& knocked, std::vector<double>& bare) {
  engine::GameObject* player = world.findWithTag("Player");
  engine::Collider* blow = nullptr;
  engine::Vec3 centre{};
  if (player) {
    centre = player->transform().position();
    std::vector<engine::GameObject*> open{player};
    while (!open.empty() && !blow) {
      engine::GameObject* o = open.back();
      open.pop_back();
      if (o->tag == "Player")
        if (auto* c = o->getComponent<engine::Collider>()) blow = c;
      for (engine::GameObject* child : o->children()) open.push_back(child);
    }
  }
  if (!blow) fail("--knock: the scene has no collider tagged Player to knock props with");
  std::vector<engine::GameObject*> props = standingProps(world);
  if (props.empty()) fail("--knock: the town has no props");
  auto flat = [&](engine::GameObject* o) {
    engine::Vec3 d = o->transform().position() - centre;
    return d.x * d.x + d.z * d.z;
  };
  std::stable_sort(props.begin(), props.end(), [&](auto* a, auto* b) { return flat(a) < flat(b); });
  if (static_cast<int>(props.size()) > count) props.resize(static_cast<size_t>(count));
  const int missing = count - static_cast<int>(props.size());
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::max(missing, 0)))));
  for (int i = 0; i < missing; ++i) {
    const engine::GameObject& original = *props[static_cast<size_t>(i) % props.size()];
    engine::Vec3 at = centre + engine::Vec3{(i % side - side / 2) * 1.5f + 8, 0, (i / side - side / 2) * 1.5f + 8};
    props.push_back(&world.instantiate(original, at, original.transform().rotation()));
  }
  world.frame(dt);  // the copies join the world

  std::vector<double> costs;
  engine::Collision contact;
  contact.collider = blow;
  contact.rigidbody = blow->attachedRigidbody();
  // In play the contact calls run inside the frame's physics step: their cost is the frame's.
  const double calls = now();
  for (engine::GameObject* p : props) {
    contact.thisCollider = p->getComponent<engine::Collider>();
    for (const auto& c : p->components()) c->onCollisionEnter(contact);
  }
  const double callsMs = (now() - calls) * 1000;
  world.frame(dt);
  costs.push_back(world.frameCosts().frame.last * 1000 + callsMs);
  if (gTraceOverMs >= 0) std::fprintf(stderr, "harness: the knock's contact calls: %.3f ms, counted in the next frame\n", callsMs);
  trace(world, "knock frame", -1);
  std::vector<engine::Rigidbody*> bodies;
  for (engine::GameObject* p : props)
    if (auto* rb = p->getComponent<engine::Rigidbody>()) bodies.push_back(rb);
  knocked = static_cast<int>(bodies.size());
  for (size_t i = 0; i < bodies.size(); ++i) {
    float a = static_cast<float>(i) * 2.399f;  // spread the throws round the compass
    bodies[i]->setVelocity({6 * std::cos(a), 5, 6 * std::sin(a)});
    bodies[i]->setAngularVelocity({3, 1, 2});
  }
  // Until every knocked prop has settled (no body) or been hidden, and a second more; at most
  // ten seconds of game time.
  auto pending = [&] {
    int n = 0;
    for (engine::GameObject* p : props) n += p->activeInHierarchy() && p->getComponent<engine::Rigidbody>() != nullptr;
    return n;
  };
  auto* physics = world.system<engine::PhysicsWorld>();
  long long stepsBefore = 0;
  auto steps = [&] { return static_cast<int>(world.time().fixedStepCount() - stepsBefore); };
  int after = -1;
  for (int i = 0; i < 600 && after != 0; ++i) {
    stepsBefore = world.time().fixedStepCount();
    world.frame(dt);
    costs.push_back(world.frameCosts().frame.last * 1000);
    trace(world, "knock frame", i);
    if (i % 2 == 0) bare.push_back(engine::bare::physicsSteps(*physics, steps(), engine::Time::kFixedStep) * 1000);
    if (after > 0) --after;
    else if (after < 0 && pending() == 0) after = 60;
  }
  return costs;
}

/// One line per figure beside its target, on stderr, so that stdout stays the JSON report.
void reportTargets(const nlohmann::ordered_json& r) {
  int scale = r["scale"];
  auto line = [](const char* what, double value, double target, const char* unit, bool known = true) {
    const char* verdict = !known ? "not measured" : value <= target ? "ok" : "MISSED";
    std::fprintf(stderr, "  %-34s %10.4f %-3s target <= %-8g %s\n", what, value, unit, target, verdict);
  };
  std::fprintf(stderr, "harness: %s x%d, %d frames of %s, driven by %s\n", std::string(r["city"]).c_str(), scale,
               int(r["frames"]), std::string(r["level"]).c_str(), std::string(r["driver"]).c_str());
  std::fprintf(stderr, "  town: %d props, %d walkers, %d grazers, %d buildings\n", int(r["props"]), int(r["walkers"]),
               int(r["grazers"]), int(r["buildings"]));
  line("frame, median", r["frame_ms_median"], scale == 1 ? 1.0 : 5.0, "ms");
  if (scale == 1) {
    line("frame, 99th percentile", r["frame_ms_p99"], 2.5, "ms");
    line("frame, 99.9th percentile", r["frame_ms_p999"], 1.5, "ms");
    line("frame, worst", r["frame_ms_max"], 1.5, "ms");
  }
  double floorMs = double(r["bare_physics_ms_median"]) + double(r["bare_nav_ms_median"]);
  std::fprintf(stderr, "  %-34s %10.4f ms (bare physics %.4f + bare navigation %.4f)\n", "floor, median", floorMs,
               double(r["bare_physics_ms_median"]), double(r["bare_nav_ms_median"]));
  line("frame over floor", r["frame_over_floor"], 1.25, "x");
  if (r.contains("knock_frame_ms_max")) {
    line("2,000 props knocked, worst frame", r["knock_frame_ms_max"], 8, "ms");
    std::fprintf(stderr, "  %-34s %10.4f ms (median %.4f; bare physics of the same bodies: worst %.4f, median %.4f)\n",
                 "", double(r["knock_frame_ms_max"]), double(r["knock_frame_ms_median"]),
                 double(r["knock_bare_physics_ms_max"]), double(r["knock_bare_physics_ms_median"]));
  }
  line("start-up to the main menu", r["startup_ms"], 500, "ms", double(r["startup_ms"]) >= 0);
  line("scene build, navmesh included", r["scene_build_ms"], scale == 1 ? 100 : 1000, "ms");
  line("draw calls, medium quality", r["draw_calls"], 200, "", int(r["draw_calls"]) >= 0);
  line("our drawing, worst quality's median", r["draw_cpu_ms_median"], 1, "ms", double(r["draw_cpu_ms_median"]) >= 0);
  if (!r["draw_cpu_ms_median_by_quality"].empty()) {
    std::string each;
    for (size_t q = 0; q < r["draw_cpu_ms_median_by_quality"].size(); ++q) {
      char v[64];
      std::snprintf(v, sizeof v, "%s%.3f / %.3f", q ? ", " : "", double(r["draw_cpu_ms_median_by_quality"][q]),
                    q < r["draw_gl_ms_median_by_quality"].size() ? double(r["draw_gl_ms_median_by_quality"][q]) : -1.0);
      each += v;
    }
    std::fprintf(stderr, "  %-34s %s ms (ours / GL calls, lowest quality first)\n", "", each.c_str());
  }
  line("peak memory", r["peak_rss_mb"], 300, "MB");
}

int measure(const Args& a) {
  app::Options options = app::headlessOptions();
  std::string notice;
  auto world = app::makeWorld(options, notice);
  const float dt = options.dt;
  // The autopilot's lines go to stderr, with the game time they came at.
  int events = 0;
  auto report = [&](const std::string& line) {
    ++events;
    std::fprintf(stderr, "harness: autopilot: %s\n", line.c_str());
  };
  std::unique_ptr<app::Autopilot> pilot;
  double buildMs = 0;
  if (a.scripted) {
    buildMs = enterFreePlay(*world, a, dt) * 1000;
  } else {
    pilot = std::make_unique<app::Autopilot>(*world, report);
    buildMs = enterLevel(*world, a, dt, *pilot) * 1000;
  }
  app::Autopilot::Outcome outcome = app::Autopilot::Outcome::Playing;
  int scriptedFrom = a.scripted ? 0 : -1;  // the first measured frame played with scripted input
  int scriptedFrames = 0;
  // After a frame: the autopilot sets the next frame's input; once it has ended the level, the
  // rest is played in free play with scripted input. Re-entering the city is not measured.
  auto next = [&](int measured) {
    if (pilot) {
      outcome = pilot->step();
      if (outcome == app::Autopilot::Outcome::Playing) return;
      pilot.reset();
      scriptedFrom = measured;
      enterFreePlay(*world, a, dt);
    }
    steer(world->input(), scriptedFrames++);
  };

  auto* physics = world->system<engine::PhysicsWorld>();
  auto* nav = world->system<engine::Navigation>();
  next(0);
  for (int f = 0; f < a.warmup; ++f) {
    world->frame(dt);
    next(0);
  }
  engine::GameObject* player = world->findWithTag("Player");
  engine::Vec3 from = player ? player->transform().position() : engine::Vec3{};
  double walked = 0;
  Samples s;
  for (int f = 0; f < a.frames; ++f) {
    long long stepsBefore = world->time().fixedStepCount();
    playFrame(*world, dt);
    trace(*world, "frame", f);
    int steps = static_cast<int>(world->time().fixedStepCount() - stepsBefore);
    if (player) {
      engine::Vec3 at = player->transform().position();
      walked += std::sqrt((at.x - from.x) * (at.x - from.x) + (at.z - from.z) * (at.z - from.z));
      from = at;
    }
    const engine::FrameCosts& c = world->frameCosts();
    s.frame.push_back(c.frame.last * 1000);
    s.logic.push_back(c[engine::FrameCosts::Phase::Logic].last * 1000);
    s.physics.push_back(c[engine::FrameCosts::Phase::Physics].last * 1000);
    s.nav.push_back(navCost(c) * 1000);
    if (f % a.bareEvery == 0) {
      s.barePhysics.push_back(engine::bare::physicsSteps(*physics, steps, engine::Time::kFixedStep) * 1000);
      s.bareNav.push_back(nav ? engine::bare::crowdUpdate(*nav, dt) * 1000 : 0);
    }
    bool wasPiloted = pilot != nullptr;
    next(f + 1);
    if (wasPiloted && !pilot) {  // a new scene: a new player
      player = world->findWithTag("Player");
      if (player) from = player->transform().position();
    }
  }
  engine::bare::Counts floor = engine::bare::lastCounts();
  engine::PhysicsWorld::Counts pc = physics->counts();
  engine::Navigation::Counts nc = nav ? nav->counts() : engine::Navigation::Counts{};
  double rss = peakRssMb();

  nlohmann::ordered_json out;
  out["city"] = a.city;
  out["scale"] = a.scale;
  out["frames"] = a.frames;
  out["level"] = std::string(app::demoKindName(a.kind)) + " level " + std::to_string(a.level);
  const char* outcomes[] = {"playing", "completed", "failed"};
  if (a.scripted) out["driver"] = "scripted input in free play";
  else if (scriptedFrom < 0) out["driver"] = "autopilot";
  else
    out["driver"] = std::string("autopilot until the level was ") + outcomes[static_cast<int>(outcome)] +
                    " at measured frame " + std::to_string(scriptedFrom) + ", then scripted input in free play";
  out["scripted_from_frame"] = scriptedFrom;
  out["autopilot_events"] = events;
  if (pilot) out["autopilot_at_end"] = pilot->describe();
  out["frame_ms_median"] = percentile(s.frame, 0.5);
  out["frame_ms_p99"] = percentile(s.frame, 0.99);
  out["frame_ms_p999"] = percentile(s.frame, 0.999);
  out["frame_ms_max"] = percentile(s.frame, 1.0);
  out["logic_ms_median"] = percentile(s.logic, 0.5);
  out["logic_ms_p99"] = percentile(s.logic, 0.99);
  out["physics_ms_median"] = percentile(s.physics, 0.5);
  out["physics_ms_p99"] = percentile(s.physics, 0.99);
  out["nav_ms_median"] = percentile(s.nav, 0.5);
  out["nav_ms_p99"] = percentile(s.nav, 0.99);
  out["bare_physics_ms_median"] = percentile(s.barePhysics, 0.5);
  out["bare_physics_ms_p99"] = percentile(s.barePhysics, 0.99);
  out["bare_nav_ms_median"] = percentile(s.bareNav, 0.5);
  out["bare_nav_ms_p99"] = percentile(s.bareNav, 0.99);
  double floorMs = percentile(s.barePhysics, 0.5) + percentile(s.bareNav, 0.5);
  out["frame_over_floor"] = floorMs > 0 ? percentile(s.frame, 0.5) / floorMs : 0.0;
  out["peak_rss_mb"] = rss;
  out["startup_ms"] = a.startupMs;
  out["scene_build_ms"] = buildMs;
  out["draw_calls"] = a.drawCalls;
  out["draw_cpu_ms_median"] = a.drawCpuMs.empty() ? -1.0 : *std::max_element(a.drawCpuMs.begin(), a.drawCpuMs.end());
  out["draw_cpu_ms_median_by_quality"] = a.drawCpuMs;
  out["draw_gl_ms_median_by_quality"] = a.drawGlMs;
  TownCounts town = countTown(*world);
  out["props"] = town.props;
  out["walkers"] = town.walkers;
  out["grazers"] = town.grazers;
  out["buildings"] = town.buildings;
  out["bodies"] = pc.bodies;
  out["static_colliders"] = pc.staticColliders;
  out["bare_objects"] = floor.objects;
  out["navmesh_tiles"] = nc.tiles;
  out["agents"] = nc.agents;
  out["bare_agents"] = floor.agents;
  out["player_walked_m"] = walked;
  out["update_components"] = world->updateCount();
  out["fixed_update_components"] = world->fixedUpdateCount();
  if (a.knock > 0) {
    int bodies = 0;
    std::vector<double> bare;
    std::vector<double> knocked = knockProps(*world, a.knock, dt, bodies, bare);
    out["knock_props"] = a.knock;
    out["knock_bodies"] = bodies;
    out["knock_frames"] = knocked.size();
    out["knock_frame_ms_median"] = percentile(knocked, 0.5);
    out["knock_frame_ms_max"] = percentile(knocked, 1.0);
    out["knock_bare_physics_ms_median"] = percentile(bare, 0.5);
    out["knock_bare_physics_ms_max"] = percentile(bare, 1.0);
  }
  reportTargets(out);
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

#ifdef STOMPTOWN_HAVE_RENDER
/// Opens a window and plays the level drawn: the draw calls of a frame at medium quality, and
/// at each quality the median milliseconds a frame spends in our drawing code (culling,
/// sorting, batching, the canvas: the draw's time less what it spent inside GL calls) and
/// inside GL calls. Prints "draw_calls N", "draw_cpu_ms A B C" and "draw_gl_ms A B C", the
/// qualities from the lowest.
int measureDrawing(const Args& a) {
  app::Options options = app::headlessOptions();  // silent audio and a fixed clock; the window is opened here
  std::string notice;
  auto world = app::makeWorld(options, notice);
  auto* device = world->system<engine::Device>();
  const float dt = options.dt;
  app::Autopilot pilot(*world, [](const std::string&) {});
  if (a.scripted) enterFreePlay(*world, a, dt);
  else enterLevel(*world, a, dt, pilot);
  render::Window window(*world, true);
  std::string error;
  if (!window.open(error)) fail(error);
  int frame = 0;
  std::vector<double> whole;  // milliseconds of each measured frame, world and present included
  auto play = [&](std::vector<double>* ours, std::vector<double>* driver) {
    double begin = now();
    if (a.scripted) steer(world->input(), frame);
    else pilot.step();
    ++frame;
    window.pumpEvents();
    world->frame(dt);
    render::GlClock::seconds = 0;
    render::GlClock::on = ours != nullptr;
    double start = now();
    window.draw(dt);
    double took = now() - start;
    render::GlClock::on = false;
    if (ours) ours->push_back((took - render::GlClock::seconds) * 1000);
    if (driver) driver->push_back(render::GlClock::seconds * 1000);
    window.present();
    if (ours) whole.push_back((now() - begin) * 1000);
  };
  const int levels = device ? static_cast<int>(device->qualityLevels().size()) : 1;
  std::string cpuLine = "draw_cpu_ms", glLine = "draw_gl_ms";
  int drawCalls = -1;
  for (int q = 0; q < levels; ++q) {
    if (device) device->setQualityLevel(q);
    for (int f = 0; f < 30; ++f) play(nullptr, nullptr);
    std::vector<double> ours, driver;
    whole.clear();
    for (int f = 0; f < 90; ++f) play(&ours, &driver);
    const render::FrameStats& st = window.stats();
    std::string name = device ? device->qualityLevels()[static_cast<size_t>(q)].name : "default";
    std::fprintf(stderr, "harness: %s x%d, %s quality: %d draw calls (%d scene, %d shadow, %d sky, %d ui), %u instances, %llu triangles, %u culled; our drawing %.3f ms, GL calls %.3f ms; whole frame %.1f ms, %.1f fps (medians)\n",
                 a.city.c_str(), a.scale, name.c_str(), st.drawCalls, st.sceneDrawCalls, st.shadowDrawCalls, st.skyDrawCalls,
                 st.canvasDrawCalls, st.instances, static_cast<unsigned long long>(st.triangles), st.culled, percentile(ours, 0.5), percentile(driver, 0.5),
                 percentile(whole, 0.5), 1000 / std::max(percentile(whole, 0.5), 1e-3));
    if (q == 1 || levels == 1) drawCalls = st.drawCalls;  // medium
    char value[32];
    std::snprintf(value, sizeof value, " %.4f", percentile(ours, 0.5));
    cpuLine += value;
    std::snprintf(value, sizeof value, " %.4f", percentile(driver, 0.5));
    glLine += value;
  }
  std::printf("draw_calls %d\n%s\n%s\n", drawCalls, cpuLine.c_str(), glLine.c_str());
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  Args a = parse(argc, argv);
  gTraceOverMs = a.traceOverMs;
  if (a.drawMode) {
#ifdef STOMPTOWN_HAVE_RENDER
    return measureDrawing(a);
#else
    fail("--draw-calls: this build has no window front end");
#endif
  }
  return measure(a);
}
