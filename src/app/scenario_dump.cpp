#include <nlohmann/json.hpp>

#include "app/scenario.h"
#include "platform/class_info.h"

namespace app {

using engine::ClassInfo;
using engine::ClassRegistry;
using engine::Value;

namespace {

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
  nlohmann::json j;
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

}  // namespace app
