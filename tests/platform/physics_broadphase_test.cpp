// The physics facility's broadphase takes a shortcut for statics that game code moves; the
// pairs it keeps, and their order (which the solver and the contact events follow), must be
// Bullet's own. Both broadphases are fed the same proxies and moves and compared after each step.

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "platform/physics/physics_native.h"

namespace {

using engine::detail::Broadphase;


struct Proxy {
  btVector3 min, max;
  int group, mask;
};

struct Pairing {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::vector<btBroadphaseProxy*> proxies;

  explicit Pairing(std::unique_ptr<btDbvtBroadphase> b) : broadphase(std::move(b)) {}
  ~Pairing() {
    for (btBroadphaseProxy* p : proxies) broadphase->destroyProxy(p, &dispatcher);
  }
  void add(const Proxy& p) {
    proxies.push_back(broadphase->createProxy(p.min, p.max, BOX_SHAPE_PROXYTYPE, nullptr, p.group, p.mask, &dispatcher));
  }
  void move(size_t i, btVector3 min, btVector3 max) { broadphase->setAabb(proxies[i], min, max, &dispatcher); }
  /// A static moved for the first time becomes a mover, as the physics facility makes it.
  void becomeMover(size_t i) {
    using namespace engine::detail;
    if (auto* ours = dynamic_cast<Broadphase*>(broadphase.get())) {
      ours->regroup(proxies[i], kMover, maskOf(kMover));
    } else {
      proxies[i]->m_collisionFilterGroup = kMover;
      proxies[i]->m_collisionFilterMask = maskOf(kMover);
    }
  }
  void step() { broadphase->calculateOverlappingPairs(&dispatcher); }
  std::vector<std::pair<int, int>> pairs() const {
    std::vector<std::pair<int, int>> out;
    const btBroadphasePairArray& a = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < a.size(); ++i) out.emplace_back(a[i].m_pProxy0->m_uniqueId, a[i].m_pProxy1->m_uniqueId);
    return out;
  }
};

TEST(PhysicsBroadphaseTest, MovedStaticsMakeBulletsPairsInBulletsOrder) {
  using namespace engine::detail;
  // A town: a ground, a grid of props, zones (static triggers that stay), walkers (statics that
  // become movers, and static triggers, that move), a few bodies that go to sleep among the props
  // (untouched, they sink into the fixed tree) and some that keep moving, and body triggers.
  std::vector<Proxy> town;
  town.push_back({{-60, -1, -60}, {60, 0.05f, 60}, kStatic, maskOf(kStatic)});
  for (int x = 0; x < 30; ++x)
    for (int z = 0; z < 30; ++z) {
      btVector3 c(x * 4.0f - 60, 0.5f, z * 4.0f - 60);
      town.push_back({c - btVector3(0.5f, 0.5f, 0.5f), c + btVector3(0.5f, 0.5f, 0.5f), kStatic, maskOf(kStatic)});
    }
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spot(-50, 50);
  for (int i = 0; i < 8; ++i) {
    btVector3 c(i * 10.0f - 40, 1, (i % 2) * 6.0f - 3);
    town.push_back({c - btVector3(3, 1, 3), c + btVector3(3, 1, 3), kStaticTrigger, maskOf(kStaticTrigger)});
  }
  const size_t firstWalker = town.size();
  for (int i = 0; i < 120; ++i) {
    btVector3 c(spot(random), 0.9f, spot(random));
    int group = i % 5 == 4 ? kStaticTrigger : kStatic;
    town.push_back({c - btVector3(0.3f, 0.9f, 0.3f), c + btVector3(0.3f, 0.9f, 0.3f), group, maskOf(group)});
  }
  const size_t firstBody = town.size();
  for (int i = 0; i < 12; ++i) {
    // Clustered so that one walker's box can meet several sleeping bodies at once.
    btVector3 c((i % 4) * 0.7f - 1, 0.5f, (i / 4) * 0.7f - 1);
    int group = i % 3 == 2 ? kBodyTrigger : kDynamic;
    town.push_back({c - btVector3(0.4f, 0.4f, 0.4f), c + btVector3(0.4f, 0.4f, 0.4f), group, maskOf(group)});
  }
  const size_t awakeBodies = firstBody + 8;  // the last four keep moving

  Pairing ours(std::make_unique<Broadphase>()), bullet(std::make_unique<btDbvtBroadphase>());
  for (const Proxy& p : town) {
    ours.add(p);
    bullet.add(p);
  }
  std::vector<btVector3> walkerAt;
  for (size_t i = firstWalker; i < firstBody; ++i) walkerAt.push_back((town[i].min + town[i].max) * 0.5f);
  std::uniform_real_distribution<float> stride(-0.08f, 0.08f);
  std::uniform_int_distribution<int> chance(0, 99);
  int pairsWithWalkers = 0, walkersInZones = 0;
  std::vector<bool> moved(walkerAt.size(), false);
  for (int step = 0; step < 400; ++step) {
    for (size_t w = 0; w < walkerAt.size(); ++w) {
      int roll = chance(random);
      if (roll < 30) continue;  // standing still this step
      if (!moved[w] && town[firstWalker + w].group == kStatic) {
        ours.becomeMover(firstWalker + w);
        bullet.becomeMover(firstWalker + w);
      }
      moved[w] = true;
      btVector3& at = walkerAt[w];
      if (roll < 33) at = btVector3(spot(random) * 0.05f, 0.9f, spot(random) * 0.05f);  // onto the bodies
      else at += btVector3(stride(random), 0, stride(random));
      btVector3 half = (town[firstWalker + w].max - town[firstWalker + w].min) * 0.5f;
      ours.move(firstWalker + w, at - half, at + half);
      bullet.move(firstWalker + w, at - half, at + half);
    }
    for (size_t b = awakeBodies; b < town.size(); ++b) {
      btVector3 shift(std::sin(step * 0.05f + b) * 3, 0, std::cos(step * 0.05f + b) * 3);
      ours.move(b, town[b].min + shift, town[b].max + shift);
      bullet.move(b, town[b].min + shift, town[b].max + shift);
    }
    ours.step();
    bullet.step();
    ASSERT_EQ(ours.pairs(), bullet.pairs()) << "after step " << step;
    // Unique ids count from 1 in the order the proxies were made.
    auto walker = [&](int id) { return id > static_cast<int>(firstWalker) && id <= static_cast<int>(firstBody); };
    auto zone = [&](int id) { return id > static_cast<int>(firstWalker - 8) && id <= static_cast<int>(firstWalker); };
    for (auto [a, b] : ours.pairs()) {
      if (walker(a) || walker(b)) ++pairsWithWalkers;
      if ((walker(a) && zone(b)) || (zone(a) && walker(b))) ++walkersInZones;
    }
  }
  EXPECT_GT(pairsWithWalkers, 0);  // the walkers did meet bodies
  EXPECT_GT(walkersInZones, 0);    // and zones
}

}  // namespace
