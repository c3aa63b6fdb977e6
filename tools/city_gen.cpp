// Generates the two city files and their overhead maps from a seed:
//
//   stomptown_city_gen [--seed N] --out DIR     writes ENV1.json, ENV2.json, ENV1.map.json, ENV2.map.json
//   stomptown_city_gen [--seed N] --check DIR   exits 1 when a file in DIR differs from what N makes
//
// A city is a 240 m square: five roads each way, sixteen blocks between them (homes with yards,
// parks, depots and open squares where the animals spawn), a corn field and a pasture along the
// east edge. The second city raises its squares 1.5 m, reached by ramps and steps as steep as the
// Sandbox ramp. Everything that moves or can be knocked over keeps 16 m from every spawn point,
// so no level starts with a stray meal, score or catch.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// The effects and wrecks that props and buildings spawn: one file, shared with the Sandbox.
constexpr const char* kSharedTemplates = "../scenes/CityTemplates.json";

constexpr std::uint64_t kDefaultSeed = 20261224;
constexpr float kTile = 10;                                  // ground tiles are kTile metres square
constexpr int kTiles = 24;                                   // tiles along each side
constexpr float kExtent = kTile * kTiles / 2;                // the ground runs from -kExtent to kExtent
constexpr std::array<float, 5> kRoads = {-105, -55, -5, 45, 95};  // road centre lines, both ways
constexpr float kBlockHalf = 20;                             // a block is 40 m square
constexpr float kClearance = 16;                             // metres kept free around spawn points
constexpr float kWalkerSlack = 3;                            // walkers stray off their line round others
constexpr float kRaise = 1.5f;                               // height of a raised square (the ramp's rise)
constexpr float kSquareHalf = 14;                            // half the side of a raised square
constexpr float kSpawnOffset = 5;                            // spawn points sit this far off a square's centre

constexpr std::array<const char*, 5> kTownHeights = {"low", "low", "low", "mid", "tall"};
constexpr std::array<const char*, 5> kDistrictHeights = {"low", "mid", "mid", "tall", "tall"};

/// A small generator of our own (splitmix64), so the files do not depend on the standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() >> 40) / static_cast<float>(1 << 24); }
  bool chance(float p) { return uniform(0, 1) < p; }

 private:
  std::uint64_t state_;
};

/// Rounds to centimetres so the files stay short and read the same everywhere.
double cm(float v) {
  double r = std::round(static_cast<double>(v) * 100) / 100;
  return r == 0 ? 0.0 : r;  // no "-0.0"
}
Json vec(float x, float y, float z) { return Json::array({cm(x), cm(y), cm(z)}); }

Json component(const char* cls, Json fields = Json()) {
  Json c = {{"class", cls}};
  if (!fields.is_null()) c["fields"] = std::move(fields);
  return c;
}
Json meshRenderer(const std::string& mesh) { return component("MeshRenderer", {{"meshName", mesh}}); }
Json boxCollider(float sx, float sy, float sz) {
  return component("BoxCollider", {{"size", vec(sx, sy, sz)}, {"center", vec(0, sy / 2, 0)}});
}
Json objectRef(const std::string& path) { return {{"object", path}}; }
Json templateRef(const std::string& name) { return {{"template", name}}; }

Json placed(const std::string& name, float x, float y, float z, float yaw = 0) {
  return {{"name", name}, {"position", vec(x, y, z)}, {"rotation", vec(0, yaw, 0)}};
}

struct Point {
  float x, z;
};
float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct Rect {
  float x0, z0, x1, z1;
};

enum class BlockKind { Square, Park, Depot, Homes };

struct Block {
  Point centre;
  BlockKind kind;
};

/// Each prop kind's own fields, as the components take them.
Json propFields(const std::string& cls) {
  if (cls == "WoodFence" || cls == "MetalFence" || cls == "GasPipeline" || cls == "Box") return {{"score", 1}};
  if (cls == "Tree") return {{"score", 2}};
  if (cls == "Barrel") return {{"score", 2}, {"GasCyclinder", templateRef("GasCylinder")}, {"fire", templateRef("Fire")}};
  if (cls == "Cars") return {{"ExplodedCar", templateRef("CarWreck")}};
  if (cls == "wallHited") return {{"Score", 1}};
  if (cls == "corn") return {{"score", 0.5}};
  return Json();
}

struct PropShape {
  const char* cls;
  const char* mesh;
  float sx, sy, sz;
  float cx = 0;  // the collider's centre off the object along x
};

const PropShape kShapes[] = {
    {"WoodFence", "city.fence.wood", 2, 1.2f, 0.2f},       {"MetalFence", "city.fence.metal", 2.1f, 1.3f, 0.15f},
    {"StreetLightpole", "city.pole.street", 0.4f, 5.5f, 0.4f}, {"Tree", "city.tree.round", 1.2f, 4.5f, 1.2f},
    {"Electricitypole", "city.pole.electric", 0.4f, 7.2f, 0.3f}, {"Embralla", "city.umbrella", 1.2f, 2.5f, 1.2f},
    {"GasPipeline", "city.gaspipe", 4, 1.1f, 0.5f},        {"Barrel", "city.barrel", 0.8f, 1, 0.8f},
    {"Box", "city.box", 1, 1, 1},                          {"Busstop", "city.busstop", 3.7f, 2.7f, 1.5f, 0.32f},
    {"Cars", "city.car.0", 2, 1.6f, 4.3f},                 {"wallHited", "city.wall.brick", 1, 0.6f, 0.45f},
    {"corn", "city.corn", 1.2f, 2.1f, 0.9f},
};

const PropShape& shape(const std::string& cls) {
  for (const PropShape& s : kShapes)
    if (cls == s.cls) return s;
  std::cerr << "city_gen: no prop kind " << cls << "\n";
  std::exit(3);
}

struct Options {
  std::string name;     // "ENV1" or "ENV2"
  bool raised = false;  // squares raised on ramps and steps
  std::uint64_t seed = 0;
};

/// Builds one city: collects its parts, then writes them in the order the level reads them.
class City {
 public:
  explicit City(const Options& o) : o_(o), rng_(o.seed) {}

  void build() {
    layBlocks();
    placeSpawns();
    for (const Block& b : blocks_) fillBlock(b);
    lineStreets();
    fieldAndPasture();
    placeTargets();
    placeWalkers();
    placeDefenders();
  }

  std::string cityText() const;
  std::string summary() const {
    int props = 0;
    std::string kinds;
    for (const auto& [cls, n] : propCounts_) props += n, kinds += " " + cls + " " + std::to_string(n);
    return o_.name + ": " + std::to_string(buildings_.size()) + " buildings, " + std::to_string(props) + " props (" +
           kinds.substr(1) + "), " + std::to_string(walkers_.size()) + " walkers, " + std::to_string(herd_.size()) +
           " herd animals, " + std::to_string(defenders_.size() / 3) + " defenders";
  }
  std::string mapText() const;

 private:
  bool clearOfSpawns(Point p, float margin = kClearance) const {
    for (Point s : spawns_)
      if (distance(p, s) < margin) return false;
    return true;
  }
  /// Free of spawn points, and of the target places taken so far.
  bool free(Point p, float margin = kClearance) const {
    if (!clearOfSpawns(p, margin)) return false;
    for (const Rect& r : reserved_)
      if (p.x > r.x0 && p.x < r.x1 && p.z > r.z0 && p.z < r.z1) return false;
    return true;
  }

  void prop(const std::string& cls, float x, float z, float yaw, const std::string& mesh = "") {
    if (!free({x, z})) return;
    const PropShape& s = shape(cls);
    Json o = placed(cls, x, 0, z, yaw);
    o["components"] = Json::array({meshRenderer(mesh.empty() ? s.mesh : mesh),
                                   component("BoxCollider", {{"size", vec(s.sx, s.sy, s.sz)}, {"center", vec(s.cx, s.sy / 2, 0)}})});
    Json fields = propFields(cls);
    o["components"].push_back(component(s.cls, fields));
    props_.push_back(std::move(o));
    ++propCounts_[cls];
  }

  void layBlocks();
  void placeSpawns();
  void fillBlock(const Block& b);
  void homes(const Block& b);
  void park(const Block& b);
  void depot(const Block& b);
  void square(const Block& b);
  void lineStreets();
  void lineRoad(float r, bool alongZ);
  void fieldAndPasture();
  void placeTargets();
  void placeWalkers();
  void placeDefenders();
  Json building(const std::string& mesh, const std::string& height, float x, float z, const char* cls, bool marker) const;
  Json groundChildren() const;

  Options o_;
  Random rng_;
  std::vector<Block> blocks_;
  std::vector<Point> spawns_;          // twelve places on the squares, shared by the kinds in turn
  std::vector<Point> buildingSlots_;   // home plots, some taken by target buildings
  std::vector<Json> buildings_, props_, raisedParts_, herd_, herdRoutes_, walkers_, routes_, defenders_;
  std::vector<Json> groups_ = std::vector<Json>(5);
  std::vector<Rect> reserved_;
  std::map<std::string, int> propCounts_;
  std::vector<Rect> mapRoads_, mapGreen_, mapField_, mapBuildings_, mapSquares_, mapTargets_;
  std::vector<Rect> busRects_;  // the mission buses, which no defender's round may pass close by
};

void City::layBlocks() {
  std::vector<BlockKind> kinds = {BlockKind::Square, BlockKind::Square, BlockKind::Square, BlockKind::Park, BlockKind::Park,
                                  BlockKind::Depot,  BlockKind::Depot};
  while (kinds.size() < 16) kinds.push_back(BlockKind::Homes);
  // The squares go to three blocks that share no road, one of them in the middle of town.
  std::vector<int> order(16);
  for (int i = 0; i < 16; ++i) order[i] = i;
  for (int i = 15; i > 0; --i) std::swap(order[i], order[rng_.below(i + 1)]);
  const int squares[2][3] = {{5, 10, 12}, {6, 9, 3}};
  std::vector<BlockKind> byIndex(16, BlockKind::Homes);
  const int* chosen = squares[rng_.below(2)];
  for (int i = 0; i < 3; ++i) byIndex[chosen[i]] = BlockKind::Square;
  int next = 3;
  for (int idx : order) {
    if (byIndex[idx] == BlockKind::Square) continue;
    byIndex[idx] = kinds[next++];
  }
  for (int i = 0; i < 16; ++i) {
    Point c{(kRoads[i % 4] + kRoads[i % 4 + 1]) / 2, (kRoads[i / 4] + kRoads[i / 4 + 1]) / 2};
    blocks_.push_back({c, byIndex[i]});
  }
}

void City::placeSpawns() {
  for (const Block& b : blocks_)
    if (b.kind == BlockKind::Square)
      for (Point d : {Point{-1, -1}, Point{1, 1}, Point{1, -1}, Point{-1, 1}})
        spawns_.push_back({b.centre.x + d.x * kSpawnOffset, b.centre.z + d.z * kSpawnOffset});
}

void City::fillBlock(const Block& b) {
  switch (b.kind) {
    case BlockKind::Square: return square(b);
    case BlockKind::Park: return park(b);
    case BlockKind::Depot: return depot(b);
    case BlockKind::Homes: return homes(b);
  }
}

void City::homes(const Block& b) {
  // Six plots in two rows, a low brick wall on the street in front and wooden fences along the
  // sides, and fences between the yards of the end plots.
  for (float dz : {-10.0f, 10.0f})
    for (float dx : {-12.5f, 0.0f, 12.5f}) buildingSlots_.push_back({b.centre.x + dx, b.centre.z + dz});
  mapGreen_.push_back({b.centre.x - 19, b.centre.z - 19, b.centre.x + 19, b.centre.z + 19});
  const float edge = 18.8f;  // a tall end building reaches 18.5 m from the middle
  bool brickNorthSouth = rng_.chance(0.5f);
  float brickSide = rng_.chance(0.5f) ? 1.0f : -1.0f;  // the front on the street gets a low brick wall
  for (float side : {-1.0f, 1.0f}) {
    for (float u = -18.5f; u <= 18.6f; u += 1.0f) {
      if (std::fabs(u) < 1.5f) continue;  // the gate in the middle
      if (side != brickSide) continue;  // the back of the block is open
      if (brickNorthSouth) prop("wallHited", b.centre.x + u, b.centre.z + side * edge, 0);
      else prop("wallHited", b.centre.x + side * edge, b.centre.z + u, 90);
    }
    for (float u = -17.0f; u <= 17.1f; u += 2.0f) {
      if (std::fabs(u) < 2) continue;
      if (brickNorthSouth) prop("WoodFence", b.centre.x + side * edge, b.centre.z + u, 90);
      else prop("WoodFence", b.centre.x + u, b.centre.z + side * edge, 0);
    }
  }
  for (float u = -17.0f; u <= 17.1f; u += 2.0f)
    if (std::fabs(u) > 8) prop("WoodFence", b.centre.x + u, b.centre.z, 0);
  // A shade umbrella in some back yards.
  for (float dx : {-6.5f, 6.5f})
    if (rng_.chance(0.5f)) prop("Embralla", b.centre.x + dx, b.centre.z + (rng_.chance(0.5f) ? 3.0f : -3.0f), 0);
}

void City::park(const Block& b) {
  mapGreen_.push_back({b.centre.x - 20, b.centre.z - 20, b.centre.x + 20, b.centre.z + 20});
  // Trees on a loose grid, leaving a cross of paths; umbrellas and benches' shade at the middle.
  for (float dx = -16; dx <= 16.1f; dx += 5.5f)
    for (float dz = -16; dz <= 16.1f; dz += 5.5f) {
      if (std::fabs(dx) < 4 || std::fabs(dz) < 4) continue;
      const char* mesh = rng_.chance(0.4f) ? "city.tree.pine" : "city.tree.round";
      prop("Tree", b.centre.x + dx + rng_.uniform(-1, 1), b.centre.z + dz + rng_.uniform(-1, 1), 90.0f * static_cast<float>(rng_.below(4)), mesh);
    }
  for (int i = 0; i < 6; ++i) {
    float a = static_cast<float>(i) * 3.14159265f / 3;
    prop("Embralla", b.centre.x + 2.6f * std::cos(a) * 2, b.centre.z + 2.6f * std::sin(a) * 2, 0);
  }
}

void City::depot(const Block& b) {
  mapSquares_.push_back({b.centre.x - 19, b.centre.z - 19, b.centre.x + 19, b.centre.z + 19});
  // A metal fence round the yard with a gate, a gas pipeline along the back, barrels and boxes
  // in stacks.
  const float edge = 18.6f;
  for (float side : {-1.0f, 1.0f})
    for (float u = -17.85f; u <= 17.9f; u += 2.1f) {
      if (side < 0 && std::fabs(u) < 3) continue;  // the gate
      prop("MetalFence", b.centre.x + u, b.centre.z + side * edge, 0);
      prop("MetalFence", b.centre.x + side * edge, b.centre.z + u, 90);
    }
  for (float u = -14; u <= 14.1f; u += 4) prop("GasPipeline", b.centre.x + u, b.centre.z + 16, 0);
  for (int stack = 0; stack < 6; ++stack) {
    float sx = b.centre.x + (static_cast<float>(stack % 3) - 1) * 10;
    float sz = b.centre.z + (stack < 3 ? -8.0f : 5.0f);
    bool barrels = (stack + rng_.below(2)) % 2 == 0;
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) {
        float x = sx + (static_cast<float>(i) - 1) * 1.3f, z = sz + (static_cast<float>(k) - 1) * 1.3f;
        if (barrels) prop("Barrel", x, z, 90.0f * static_cast<float>(rng_.below(4)));
        else prop("Box", x, z, 90.0f * static_cast<float>(rng_.below(4)));
      }
  }
}

void City::square(const Block& b) {
  mapSquares_.push_back({b.centre.x - kSquareHalf, b.centre.z - kSquareHalf, b.centre.x + kSquareHalf, b.centre.z + kSquareHalf});
  if (!o_.raised) return;
  // A raised square, as high as the Sandbox ramp rises: ramps to the south and north, steps to
  // the east and west. The steps collide as the ramp's slope, so what climbs a ramp climbs them.
  auto part = [&](const std::string& name, const std::string& mesh, const std::string& collider, float x, float z, float yaw) {
    Json o = {{"name", name}, {"tag", "Ground"}, {"layer", 8}, {"position", vec(x, 0.5f, z)}, {"rotation", vec(0, yaw, 0)}};
    o["components"] = Json::array({meshRenderer(mesh), component("MeshCollider", {{"meshName", collider}})});
    raisedParts_.push_back(std::move(o));
  };
  Json top = {{"name", "Square"}, {"tag", "Ground"}, {"layer", 8}, {"position", vec(b.centre.x, 0.5f, b.centre.z)}};
  top["components"] = Json::array({meshRenderer("city.square.raised"), boxCollider(2 * kSquareHalf, kRaise, 2 * kSquareHalf)});
  raisedParts_.push_back(std::move(top));
  const float out = kSquareHalf + 3;  // a ramp is 6 m long
  // Three ramps and three flights side by side, 12 m wide, in line with the spawn points.
  for (float d : {-4.0f, 0.0f, 4.0f}) {
    part("Ramp", "city.ramp", "city.ramp", b.centre.x + d, b.centre.z - out, 0);
    part("Ramp", "city.ramp", "city.ramp", b.centre.x + d, b.centre.z + out, 180);
    part("Steps", "city.steps", "city.ramp", b.centre.x - out, b.centre.z + d, 90);
    part("Steps", "city.steps", "city.ramp", b.centre.x + out, b.centre.z + d, 270);
  }
}

void City::lineStreets() {
  for (float r : kRoads) {
    lineRoad(r, true);
    lineRoad(r, false);
    mapRoads_.push_back({r - 3.5f, -kExtent, r + 3.5f, kExtent});
    mapRoads_.push_back({-kExtent, r - 3.5f, kExtent, r + 3.5f});
  }
}

void City::lineRoad(float r, bool alongZ) {
  // u runs along the road, v across it; both pavements and the kerbs are lined in turn.
  auto at = [&](float u, float v, float yawAlong, const std::string& cls, const std::string& mesh = "") {
    float x = alongZ ? r + v : u, z = alongZ ? u : r + v;
    prop(cls, x, z, alongZ ? yawAlong : yawAlong + 90, mesh);
  };
  auto nearCrossing = [](float u, float gap) {
    for (float c : kRoads)
      if (std::fabs(u - c) < gap) return true;
    return false;
  };
  for (float u = -kExtent + 6; u < kExtent - 4; u += 16)
    if (!nearCrossing(u, 7)) at(u, 4.6f, 270, "StreetLightpole");
  for (float u = -kExtent + 13; u < kExtent - 4; u += 20)
    if (!nearCrossing(u, 7)) at(u, -4.6f, 90, "Electricitypole");
  for (float u = -kExtent + 4; u < kExtent - 4; u += 7)
    if (!nearCrossing(u, 9) && rng_.chance(0.3f)) {
      bool right = rng_.chance(0.5f);
      at(u, right ? 2.4f : -2.4f, right ? 0.0f : 180.0f, "Cars", "city.car." + std::to_string(rng_.below(4)));
    }
  // One bus stop on most stretches between two crossings.
  for (std::size_t i = 0; i + 1 < kRoads.size(); ++i)
    if (rng_.chance(0.6f)) {
      bool right = rng_.chance(0.5f);
      at((kRoads[i] + kRoads[i + 1]) / 2 + rng_.uniform(-8, 8), right ? 5.2f : -5.2f, right ? 270.0f : 90.0f, "Busstop");
    }
}

void City::fieldAndPasture() {
  // East of the last road: corn in rows on the north half, a fenced pasture with the herd on the south.
  float x0 = kRoads.back() + 6, x1 = kExtent - 1;
  mapField_.push_back({x0, 0, kExtent, kExtent});
  mapGreen_.push_back({x0, -kExtent, kExtent, 0});
  mapGreen_.push_back({-kExtent, -kExtent, kRoads.front() - 5, kExtent});
  for (float x = x0 + 1; x <= x1; x += 3)
    for (float z = 2; z < kExtent - 1; z += 2) {
      bool onRoad = false;
      for (float r : kRoads) onRoad = onRoad || std::fabs(z - r) < 6;
      if (!onRoad) prop("corn", x, z, 0);
    }
  // The pasture lies between two roads running east; its fence keeps to the pavements' far side.
  float pz0 = kRoads[1] + 6, pz1 = kRoads[2] - 6;
  for (float x = x0 + 1; x < x1; x += 2) {
    prop("WoodFence", x, pz0, 0);
    if (std::fabs(x - (x0 + x1) / 2) > 3) prop("WoodFence", x, pz1, 0);
  }
  for (float z = pz0 + 1; z < pz1; z += 2) prop("WoodFence", x1, z, 90);
  for (int i = 0; i < 12; ++i) {
    float x = x0 + 4 + static_cast<float>(i % 4) * 3.5f, z = pz0 + 8 + static_cast<float>(i / 4) * 9;
    std::string route = "HerdRoutes/Herd" + std::to_string(i);
    Json g = {{"name", "Grazer"}, {"tag", i % 2 ? "Female" : "Male"}, {"position", vec(x, 0, z)}};
    g["components"] = Json::array(
        {meshRenderer("city.corn"), component("MinimapMarker", {{"size", 10}}), component("DisableMap"),
         component("CapsuleCollider", {{"radius", 0.6}, {"height", 2}, {"center", vec(0, 1, 0)}}),
         component("NavAgent", {{"radius", 0.5}}),
         component("NavMeshMovement", {{"MovingPoints", objectRef(route)}, {"Referencmovingpoint", objectRef(route + "/Point")},
                                       {"LookRadius", 12}, {"targetSwitchDistance", 1}})});
    herd_.push_back(std::move(g));
    herdRoutes_.push_back({{"name", "Herd" + std::to_string(i)},
                           {"children", Json::array({{{"name", "Point"}, {"position", vec(x - 2, 0, z)}},
                                                     {{"name", "Point"}, {"position", vec(x + 2, 0, z + 3)}}})}});
  }
  // West of the first road a row of trees.
  for (float z = -kExtent + 4; z < kExtent - 2; z += 6) {
    bool onRoad = false;
    for (float r : kRoads) onRoad = onRoad || std::fabs(z - r) < 7;
    if (!onRoad) prop("Tree", -kExtent + 4, z, 0, "city.tree.pine");
  }
}

Json City::building(const std::string& mesh, const std::string& height, float x, float z, const char* cls, bool marker) const {
  float h = height == "low" ? 6 : height == "mid" ? 12 : 20;
  float width = height == "tall" ? 12.2f : 10.2f;  // the whole footprint with its plinth, a little over
  Json o = {{"name", "Building"}, {"position", vec(x, 0, z)}, {"rotation", vec(0, 0, 0)}};
  Json comps = Json::array({meshRenderer(mesh), component("MeshCollider", {{"meshName", mesh}})});
  if (marker) comps.push_back(component("MinimapMarker", {{"size", 16}}));
  Json tween = {{"class", "RotationTween"}, {"enabled", false}, {"fields", {{"angles", vec(2, 0, 2)}, {"period", 0.3}}}};
  comps.push_back(tween);
  comps.push_back(component("NavObstacle", {{"size", vec(width, h, 10.2f)}, {"center", vec(0, h / 2, 0)}}));
  comps.push_back(component(cls, {{"BuildingExplosionEffect", templateRef("Collapse")}}));
  o["components"] = std::move(comps);
  return o;
}

void City::placeTargets() {
  // The groups as the levels count them: one bus; two buses; one tower; two towers; a bus and two towers.
  const int buses[5] = {1, 2, 0, 0, 1}, towers[5] = {0, 0, 1, 2, 2};
  // Towers on home plots far apart; buses at the kerb of streets far from the squares.
  std::vector<Point> plots = buildingSlots_;
  for (int i = static_cast<int>(plots.size()) - 1; i > 0; --i) std::swap(plots[i], plots[rng_.below(i + 1)]);
  std::vector<Point> towersAt;
  for (Point p : plots) {
    if (towersAt.size() == 5) break;
    bool apart = true;
    for (Point t : towersAt) apart = apart && distance(p, t) > 45;
    if (apart) towersAt.push_back(p);
  }
  std::vector<Point> busesAt;
  std::vector<bool> busAlongZ;
  while (busesAt.size() < 4) {
    int road = rng_.below(5), stretch = rng_.below(4);
    bool alongZ = rng_.chance(0.5f);
    float u = (kRoads[stretch] + kRoads[stretch + 1]) / 2;
    Point p = alongZ ? Point{kRoads[road] + 1.8f, u} : Point{u, kRoads[road] + 1.8f};
    bool apart = clearOfSpawns(p, 30);
    for (Point b : busesAt) apart = apart && distance(p, b) > 40;
    if (!apart) continue;
    busesAt.push_back(p);
    busAlongZ.push_back(alongZ);
  }
  int bus = 0, tower = 0;
  for (int g = 0; g < 5; ++g) {
    Json children = Json::array();
    for (int i = 0; i < buses[g]; ++i, ++bus) {
      Point p = busesAt[bus];
      Json o = placed("Bus", p.x, 0, p.z, busAlongZ[bus] ? 0 : 90);
      o["components"] = Json::array(
          {meshRenderer("city.bus.radiation"), component("MeshCollider", {{"meshName", "city.bus.radiation"}}),
           component("MinimapMarker", {{"size", 16}}),
           {{"class", "RotationTween"}, {"enabled", false}, {"fields", {{"angles", vec(2, 0, 2)}, {"period", 0.3}}}},
           component("NavObstacle", {{"size", vec(3, 3.5f, 10)}, {"center", vec(0, 1.75f, 0)}}),
           component("missionSuccess", {{"BuildingExplosionEffect", templateRef("Collapse")}})});
      children.push_back(std::move(o));
      reserved_.push_back(busAlongZ[bus] ? Rect{p.x - 2, p.z - 6, p.x + 2, p.z + 6} : Rect{p.x - 6, p.z - 2, p.x + 6, p.z + 2});
      mapTargets_.push_back(busAlongZ[bus] ? Rect{p.x - 2, p.z - 5, p.x + 2, p.z + 5} : Rect{p.x - 5, p.z - 2, p.x + 5, p.z + 2});
      busRects_.push_back(mapTargets_.back());
    }
    for (int i = 0; i < towers[g]; ++i, ++tower) {
      Point p = towersAt[tower];
      children.push_back(building("city.building.tall." + std::to_string(rng_.below(4)), "tall", p.x, p.z, "missionSuccess1", true));
      mapTargets_.push_back({p.x - 6, p.z - 5, p.x + 6, p.z + 5});
    }
    groups_[g] = {{"name", "Group" + std::to_string(g)}, {"active", false}, {"children", std::move(children)}};
  }
  // Every other plot gets an ordinary building.
  for (Point p : buildingSlots_) {
    bool target = false;
    for (Point t : towersAt) target = target || (t.x == p.x && t.z == p.z);
    if (target) continue;
    // The bright town keeps low; the district stands taller.
    const auto& heights = o_.raised ? kDistrictHeights : kTownHeights;
    int pick = rng_.below(5);
    std::string h = heights[static_cast<std::size_t>(pick)];
    int style = rng_.below(4);
    buildings_.push_back(building("city.building." + h + "." + std::to_string(style), h, p.x, p.z, "Building", false));
    mapBuildings_.push_back({p.x - 5, p.z - 5, p.x + 5, p.z + 5});
  }
  // Props were placed before the buses: drop those under a bus.
  props_.erase(std::remove_if(props_.begin(), props_.end(),
                              [&](const Json& o) {
                                Point p{o["position"][0].get<float>(), o["position"][2].get<float>()};
                                bool hit = !free(p);
                                if (hit) --propCounts_[o["name"].get<std::string>()];
                                return hit;
                              }),
               props_.end());
}

void City::placeWalkers() {
  // Walkers pace a stretch of pavement, back and forth, men and women in turn.
  int made = 0, tries = 0;
  while (made < 44 && tries++ < 5000) {
    int road = rng_.below(5), stretch = rng_.below(4);
    bool alongZ = rng_.chance(0.5f);
    float side = rng_.chance(0.5f) ? 3.9f : -3.9f;
    float mid = (kRoads[stretch] + kRoads[stretch + 1]) / 2 + rng_.uniform(-12, 12);
    Point a = alongZ ? Point{kRoads[road] + side, mid - 7} : Point{mid - 7, kRoads[road] + side};
    Point b = alongZ ? Point{kRoads[road] + side, mid + 7} : Point{mid + 7, kRoads[road] + side};
    bool clear = true;
    for (float t = 0; t <= 1.01f; t += 0.125f) clear = clear && free({a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t}, kClearance + kWalkerSlack);
    if (!clear) continue;
    std::string route = "Routes/Route" + std::to_string(made);
    bool woman = made % 2 == 1;
    Json w = {{"name", woman ? "Woman" : "Man"}, {"tag", woman ? "Female" : "Male"}, {"position", vec(a.x, 0, a.z)}};
    w["components"] = Json::array(
        {component("CapsuleCollider", {{"radius", 0.35}, {"height", 1.8}, {"center", vec(0, 0.9f, 0)}}),
         component("NavAgent", {{"radius", 0.4}}),
         component("NavMeshMovement", {{"MovingPoints", objectRef(route)}, {"Referencmovingpoint", objectRef(route + "/Point")},
                                       {"LookRadius", 12}, {"AIsoundDelay", 2}, {"targetSwitchDistance", 1}})});
    walkers_.push_back(std::move(w));
    routes_.push_back({{"name", "Route" + std::to_string(made)},
                       {"children", Json::array({{{"name", "Point"}, {"position", vec(a.x, 0, a.z)}},
                                                 {{"name", "Point"}, {"position", vec(b.x, 0, b.z)}}})}});
    ++made;
  }
}

void City::placeDefenders() {
  // Four defenders walk the middle of streets far from the squares, each with its catch camera.
  int made = 0, tries = 0;
  std::vector<Point> starts;
  while (made < 4 && tries++ < 5000) {
    int road = rng_.below(5), stretch = rng_.below(4);
    bool alongZ = rng_.chance(0.5f);
    float mid = (kRoads[stretch] + kRoads[stretch + 1]) / 2;
    Point a = alongZ ? Point{kRoads[road], mid - 10} : Point{mid - 10, kRoads[road]};
    Point b = alongZ ? Point{kRoads[road], mid + 10} : Point{mid + 10, kRoads[road]};
    bool clear = clearOfSpawns(a, 30) && clearOfSpawns(b, 30) && clearOfSpawns({(a.x + b.x) / 2, (a.z + b.z) / 2}, 30);
    for (Point s : starts) clear = clear && distance(s, a) > 50;
    // A bus the defender brushes past could be struck only from its far side, a body's width
    // from the defender's reach: its round keeps well clear of every bus.
    for (float t = 0; t <= 1.0f && clear; t += 0.05f) {
      Point p{a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
      for (const Rect& r : busRects_) {
        float dx = std::max({r.x0 - p.x, 0.0f, p.x - r.x1}), dz = std::max({r.z0 - p.z, 0.0f, p.z - r.z1});
        clear = clear && std::hypot(dx, dz) > 10;
      }
    }
    if (!clear) continue;
    starts.push_back(a);
    std::string n = std::to_string(made);
    defenders_.push_back({{"name", "Path" + n},
                          {"children", Json::array({{{"name", "Point"}, {"position", vec(a.x, 0, a.z)}},
                                                    {{"name", "Point"}, {"position", vec(b.x, 0, b.z)}}})}});
    Json cam = {{"name", "CatchCamera" + n}, {"active", false}, {"position", vec(a.x, 6, a.z - 10)}, {"rotation", vec(20, 0, 0)}};
    cam["components"] = Json::array({component("Camera", {{"fieldOfView", 55}, {"depth", 1}})});
    defenders_.push_back(std::move(cam));
    Json d = {{"name", "Defender"}, {"position", vec(a.x, 0, a.z)}};
    d["components"] = Json::array({component("SphereCollider", {{"radius", 3}, {"center", vec(0, 1, 0)}, {"isTrigger", true}}),
                                   component("WaypointMover", {{"path", objectRef("Defenders/Path" + n)}, {"speed", 2}}),
                                   component("EnemyAI", {{"camera", objectRef("Defenders/CatchCamera" + n)}})});
    defenders_.push_back(std::move(d));
    ++made;
  }
}

Json City::groundChildren() const {
  Json tiles = Json::array();
  auto isRoad = [](float c) {
    for (float r : kRoads)
      if (std::fabs(c - r) < 0.1f) return true;
    return false;
  };
  auto inGreen = [&](float x, float z) {
    for (const Rect& r : mapGreen_)
      if (x > r.x0 && x < r.x1 && z > r.z0 && z < r.z1) return true;
    for (const Rect& r : mapField_)
      if (x > r.x0 && x < r.x1 && z > r.z0 && z < r.z1) return true;
    return false;
  };
  for (int i = 0; i < kTiles; ++i)
    for (int k = 0; k < kTiles; ++k) {
      float x = -kExtent + kTile * (static_cast<float>(i) + 0.5f), z = -kExtent + kTile * (static_cast<float>(k) + 0.5f);
      bool rx = isRoad(x), rz = isRoad(z);
      std::string mesh = rx && rz ? "city.road.cross" : rx || rz ? "city.road.straight" : inGreen(x, z) ? "city.ground.grass" : "city.ground.pavement";
      Json t = {{"name", "Tile"}, {"position", vec(x, 0.5f, z)}};
      if (rz && !rx) t["rotation"] = vec(0, 90, 0);
      t["components"] = Json::array({meshRenderer(mesh)});
      tiles.push_back(std::move(t));
    }
  for (const Json& p : raisedParts_) tiles.push_back(p);
  return tiles;
}

/// One object a line for the groups that hold many, so a change reads as a short diff.
void writeGroup(std::ostringstream& out, const Json& head, const std::vector<Json>& children, bool last) {
  std::string h = head.dump(-1, ' ', false);
  h.pop_back();  // the closing brace: the children follow
  out << "    " << h << (head.size() ? ", " : "") << "\"children\": [\n";
  for (std::size_t i = 0; i < children.size(); ++i)
    out << "       " << children[i].dump() << (i + 1 < children.size() ? ",\n" : "\n");
  out << "    ]}" << (last ? "\n" : ",\n");
}

std::string City::cityText() const {
  std::ostringstream out;
  out << "{\n  \"version\": 1,\n  \"templates\": [\n";
  out << "    " << Json{{"scene", kSharedTemplates}}.dump() << "\n";
  out << "  ],\n  \"objects\": [\n";
  Json ground = {{"name", "Ground"}, {"tag", "Ground"}, {"layer", 8}, {"position", vec(0, -0.5f, 0)}};
  ground["components"] = Json::array({component("BoxCollider", {{"size", vec(2 * kExtent, 1, 2 * kExtent)}}), component("NavSurface")});
  std::vector<Json> tiles;
  for (const Json& t : groundChildren()) tiles.push_back(t);
  writeGroup(out, ground, tiles, false);
  writeGroup(out, {{"name", "Buildings"}}, buildings_, false);
  // Where each kind's animals wait out of play, in the tree belt west of the first road.
  std::vector<Json> stands;
  const char* kinds[3] = {"Dino", "Gorilla", "Snake"};
  for (int i = 0; i < 3; ++i) stands.push_back({{"name", kinds[i]}, {"position", vec(-kExtent + 2, 0, -100 + 70.0f * static_cast<float>(i))}});
  writeGroup(out, {{"name", "Stands"}}, stands, false);
  std::vector<Json> spawnKinds;
  for (int k = 0; k < 3; ++k) {
    Json points = Json::array();
    for (int level = 0; level < 10; ++level) {
      Point p = spawns_[static_cast<std::size_t>((level + 4 * k) % static_cast<int>(spawns_.size()))];
      points.push_back({{"name", "Level" + std::to_string(level + 1)}, {"position", vec(p.x, o_.raised ? kRaise : 0, p.z)},
                        {"rotation", vec(0, 90.0f * static_cast<float>(level % 4), 0)}});
    }
    spawnKinds.push_back({{"name", kinds[k]}, {"children", std::move(points)}});
  }
  writeGroup(out, {{"name", "SpawnPoints"}}, spawnKinds, false);
  writeGroup(out, {{"name", "Targets"}}, groups_, false);
  writeGroup(out, {{"name", "Herd"}}, herd_, false);
  writeGroup(out, {{"name", "HerdRoutes"}}, herdRoutes_, false);
  writeGroup(out, {{"name", "Props"}}, props_, false);
  writeGroup(out, {{"name", "Routes"}}, routes_, false);
  writeGroup(out, {{"name", "Pedestrians"}}, walkers_, false);
  writeGroup(out, {{"name", "Defenders"}}, defenders_, true);
  out << "  ]\n}\n";
  return out.str();
}

std::string City::mapText() const {
  // The overhead map on the environment screen: rectangles in metres, x east, z north.
  auto rects = [](const std::vector<Rect>& list) {
    Json a = Json::array();
    for (const Rect& r : list) a.push_back(Json::array({cm(r.x0), cm(r.z0), cm(r.x1), cm(r.z1)}));
    return a;
  };
  Json map = {{"version", 1}, {"extent", kExtent},
              {"layers", Json::array({{{"name", "green"}, {"rects", rects(mapGreen_)}},
                                      {{"name", "field"}, {"rects", rects(mapField_)}},
                                      {{"name", "squares"}, {"rects", rects(mapSquares_)}},
                                      {{"name", "roads"}, {"rects", rects(mapRoads_)}},
                                      {{"name", "buildings"}, {"rects", rects(mapBuildings_)}},
                                      {{"name", "targets"}, {"rects", rects(mapTargets_)}}})}};
  std::string text = map.dump(1);
  return text + "\n";
}

int usage(const std::string& problem) {
  std::cerr << "city_gen: " << problem << " (usage: stomptown_city_gen [--seed N] --out DIR | --check DIR)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t seed = kDefaultSeed;
  std::string out, check;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return usage("missing value after " + a);
    std::string v = argv[++i];
    if (a == "--seed") {
      char* end = nullptr;
      seed = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || v[0] == '-') return usage("--seed takes a whole number, not " + v);
    } else if (a == "--out") {
      out = v;
    } else if (a == "--check") {
      check = v;
    } else {
      return usage("unknown flag " + a);
    }
  }
  if (out.empty() == check.empty()) return usage("give one of --out and --check");

  int differing = 0;
  const Options cities[2] = {{"ENV1", false, seed}, {"ENV2", true, seed * 31 + 7}};
  for (const Options& o : cities) {
    City city(o);
    city.build();
    const std::pair<std::string, std::string> files[2] = {{o.name + ".json", city.cityText()}, {o.name + ".map.json", city.mapText()}};
    if (!out.empty()) std::cout << city.summary() << "\n";
    for (const auto& [file, text] : files) {
      std::filesystem::path path = std::filesystem::path(out.empty() ? check : out) / file;
      if (!out.empty()) {
        std::ofstream f(path, std::ios::binary);
        f << text;
        if (!f) return std::cerr << "city_gen: cannot write " << path.string() << "\n", 1;
        continue;
      }
      std::ifstream f(path, std::ios::binary);
      std::stringstream held;
      held << f.rdbuf();
      if (!f || held.str() != text) {
        std::cerr << "city_gen: " << path.string() << " is not what seed " << seed
                  << " makes; regenerate it with stomptown_city_gen --out " << (out.empty() ? check : out) << "\n";
        ++differing;
      }
    }
  }
  return differing ? 1 : 0;
}
