#include "content/city_figures.h"

#include <memory>
#include <string_view>
#include <vector>

#include "city/Attack_on_Pedestrians.h"
#include "city/EnemyAI.h"
#include "city/FloatingPoint.h"
#include "city/FloatingText.h"
#include "city/GuardAlert.h"
#include "city/GuardWarning.h"
#include "city/NavMeshMovement.h"
#include "content/meshes.h"
#include "content/scene_lookups.h"
#include "content/ui.h"
#include "platform/graphics/animal_pose.h"
#include "platform/graphics/animator.h"
#include "platform/canvas/banner_queue.h"
#include "platform/canvas/minimap.h"
#include "platform/graphics/mesh_renderer.h"

namespace content {

namespace {

using engine::GameObject;

/// The defender's moves: it walks its path, stands, and strikes.
std::shared_ptr<const engine::AnimatorController> defenderController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = "Defender";
  c->addBool("Walk").addState("Idle", 1, true).addState("Walk", 1, true).addState("Attack3", 1.2f, false);
  c->whileBools("Walk", {{"Walk", true}});
  return c;
}

}  // namespace

void dressFigures(engine::World& world) {
  std::vector<GameObject*> walkers, defenders;
  world.forEachObject([&](GameObject& o) {
    // Walkers with a look of their own (the herd) keep it.
    if (o.getComponent<NavMeshMovement>() && !o.getComponent<engine::MeshRenderer>()) walkers.push_back(&o);
    if (o.getComponent<EnemyAI>()) defenders.push_back(&o);
  });
  int variant = 0;
  // Their legs swing with how fast they go, whatever moves them.
  auto stride = [](GameObject& model, float fullSpeed) {
    if (auto* pose = model.getComponent<engine::AnimalPose>()) pose->followSpeed = fullSpeed;
    return &model;
  };
  for (GameObject* w : walkers) stride(makePedestrianModel(*w, w->tag == "Female", variant++), 3);
  for (GameObject* d : defenders) {
    stride(makeDefenderModel(*d), 2)->transform().setLocalScale({1.4f, 1.4f, 1.4f});
    d->addComponent<engine::Animator>(defenderController());
    // Its own dot on the minimap, and a warning as the animal nears its reach.
    auto& marker = d->addComponent<engine::MinimapMarker>();
    marker.color = {0.25f, 0.55f, 1, 1};
    marker.size = 12;
    auto& warning = d->addComponent<GuardWarning>();
    float reach = warning.reach();
    GameObject& ring = world.createObject("Reach", d);
    ring.transform().setLocalScale({reach, 1, reach});
    ring.addComponent<engine::MeshRenderer>("guard.reach").castShadows = false;
    GameObject& mark = world.createObject("Alert", d);
    mark.transform().setLocalPosition({0, 3.1f, 0});
    mark.addComponent<engine::MeshRenderer>("guard.mark").castShadows = false;
    warning.ring = &ring;
    warning.mark = &mark;
  }
}

void warnOfGuards(engine::World& world, GuardAlert& alert) {
  alert.guards.clear();
  world.forEachObject([&](GameObject& o) {
    if (o.getComponent<GuardWarning>()) alert.guards.emplace_back(&o);
  });
}


void wireMeals(engine::World& world, GameObject& canvas) {
  // One notice per name that can be eaten: the herd's count as animals, the walkers' as people.
  // The notices themselves stay hidden: the group's queue shows them one at a time in its banner.
  GameObject& notices = makeGroup(canvas, "Meals");
  place(notices, kTop, {0, -140}, {600, 60});
  engine::Text& banner = makeText(notices, "Banner", "", 34);
  place(banner, kCenter, {0, 0}, {600, 60});
  banner.bold = true;
  notices.addComponent<engine::BannerQueue>().display = &banner;
  std::vector<engine::Ref<GameObject>> animals, people;
  auto notice = [&](const GameObject& victim, const char* text, std::vector<engine::Ref<GameObject>>& list) {
    for (auto& n : list)
      if (n->name == victim.name) return;
    engine::Text& label = makeText(notices, victim.name, text, 34);
    place(label, kCenter, {0, 0}, {600, 60});
    label.bold = true;
    label.gameObject().setActive(false);
    list.emplace_back(&label.gameObject());
  };
  for (const char* group : {lookups::kHerd, lookups::kPedestrians}) {
    GameObject* root = world.find(group, true);
    if (!root) continue;
    bool herd = std::string_view(group) == lookups::kHerd;
    for (GameObject* victim : root->children())
      notice(*victim, herd ? "AN ANIMAL EATEN" : "A PERSON EATEN", herd ? animals : people);
  }
  std::vector<Attack_on_Pedestrians*> eaters;
  world.forEachObject([&](GameObject& o) {
    if (auto* e = o.getComponent<Attack_on_Pedestrians>()) eaters.push_back(e);
  });
  for (Attack_on_Pedestrians* e : eaters) {
    e->animals = animals;
    e->Pedestrians = people;
  }
}

void makePopups(GameObject& canvas) {
  // Over the middle of the view, each label drifting a little every time it shows.
  GameObject& popups = makeGroup(canvas, "FloatingPoint");
  place(popups, kCenter, {0, 60}, {400, 200});
  for (int i = 0; i < 4; ++i) {
    engine::Text& label = makeText(popups, "Popup", "", 44);
    place(label, kCenter, {0, 0}, {300, 60});
    label.color = {1, 0.85f, 0.2f, 1};
    label.bold = true;
    auto& drift = label.gameObject().addComponent<FloatingText>();
    drift.DestroyTime = 1;
    drift.RandomizeIntensity = {60, 25, 0};
    label.gameObject().setActive(false);
  }
  popups.addComponent<FloatingPoint>();
}

}  // namespace content
