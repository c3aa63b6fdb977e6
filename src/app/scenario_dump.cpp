/*
 * Turns a world into two kinds of readout: a JSON text to read and a single number to compare. The
 * dump collects the saved keys, the static fields of the registered classes and the object tree,
 * which it walks by recursion from each root. The hash visits the objects one after another and
 * feeds path, position and rotation into one running state, so the order of the visit is part of
 * the result.
 */
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>

#include "app/scenario.h"
#include "platform/core/class_info.h"

namespace app {

using engine::ClassInfo;
using engine::ClassRegistry;
using engine::Value;

namespace {

// Simple types keep their JSON type and an empty value becomes null. Anything else, such as a
// reference, is written as its formatted text.
nlohmann::json toJson(const Value& raw) {
  Value v = engine::shownValue(raw);
  if (auto b = std::get_if<bool>(&v)) return *b;
  if (auto i = std::get_if<int>(&v)) return *i;
  if (auto f = std::get_if<float>(&v)) return *f;
  if (auto s = std::get_if<std::string>(&v)) return *s;
  if (std::holds_alternative<std::monostate>(v)) return nullptr;
  return engine::formatValue(v);
}

nlohmann::json objectJson(engine::GameObject& o) {
  nlohmann::json j;
  j["name"] = o.name;
  j["active"] = o.activeSelf();
  if (o.tag != "Untagged") j["tag"] = o.tag;
  nlohmann::json comps = nlohmann::json::array();
  for (const auto& c : o.components()) {
    const ClassInfo* info = ClassRegistry::get().of(*c);
    nlohmann::json cj;
    cj["class"] = info ? info->name : std::string("?");
    if (!c->enabled()) cj["enabled"] = false;
    // A component whose class is not registered still appears, with "?" as its class and no
    // fields.
    if (info)
      for (const auto& f : info->fields) cj["fields"][f.name] = toJson(f.get(*c));
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  for (engine::GameObject* child : o.children()) j["children"].push_back(objectJson(*child));
  return j;
}

}  // namespace

std::string dumpState(engine::World& world) {
  // Has to come before the static fields are read: their getters take no world, so they depend on
  // which one is current.
  world.makeCurrent();
  nlohmann::json j;
  // Set to an empty object first, so that a world without saved keys shows {} and not null;
  // "state" gets the same treatment.
  j["keys"] = nlohmann::json::object();
  for (const auto& [k, v] : world.store().all()) j["keys"][k] = v;
  j["state"] = nlohmann::json::object();
  for (const ClassInfo* info : ClassRegistry::get().all())
    for (const auto& f : info->staticFields) j["state"][info->name][f.name] = toJson(f.get());
  j["scene"]["index"] = world.activeSceneIndex();
  j["scene"]["name"] = world.activeSceneName();
  j["scene"]["timeScale"] = world.time().timeScale();
  j["scene"]["objects"] = nlohmann::json::array();
  for (engine::GameObject* root : world.roots()) j["scene"]["objects"].push_back(objectJson(*root));
  return j.dump(1);
}

namespace {

// FNV-1a, 64 bits: the same on every machine, unlike std::hash.
struct Fnv {
  uint64_t h = 14695981039346656037ull;
  void bytes(const void* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      h ^= static_cast<const unsigned char*>(data)[i];
      h *= 1099511628211ull;
    }
  }
  // A float rounded to a grid of `step`, so that noise below the grain hashes alike.
  void quantised(float v, double step) {
    // With a step of 1e-4, 1.00002 and 1.00004 both round to 10000 and hash alike. Infinities and
    // NaN have no defined llround() result, so they all share one marker value.
    int64_t q = std::isfinite(v) ? std::llround(v / step) : INT64_MIN;
    bytes(&q, sizeof q);
  }
};

}  // namespace

uint64_t poseHash(engine::World& world) {
  constexpr double kMetres = 1e-4;   // position grain: 0.1 mm
  constexpr double kRotation = 1e-4;  // grain of each quaternion component
  Fnv fnv;
  world.forEachObject([&](engine::GameObject& o) {
    std::string path = o.path();
    fnv.bytes(path.data(), path.size() + 1);  // with its terminator, so paths cannot run together
    const engine::Transform& t = o.transform();
    engine::Vec3 p = t.position();
    // q and -q are the same rotation: hash the one with w >= 0.
    engine::Quat q = t.rotation();
    float sign = q.w < 0 ? -1.0f : 1.0f;
    for (float v : {p.x, p.y, p.z}) fnv.quantised(v, kMetres);
    for (float v : {q.x, q.y, q.z, q.w}) fnv.quantised(sign * v, kRotation);
  });
  return fnv.h;
}

}  // namespace app
