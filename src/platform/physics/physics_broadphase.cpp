#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/physics/physics_native.h"

namespace engine::detail {

namespace {

// Past this many objects that may pair with a static, searching the tree is cheaper.
constexpr size_t kMaxPairable = 64;

// Adds a pair as Bullet's tree search does: every overlap counts as a new pair, and the filter
// decides whether it is kept.
struct PairAdder : btDbvt::ICollide {
  btDbvtBroadphase& broadphase;
  explicit PairAdder(btDbvtBroadphase& b) : broadphase(b) {}
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a == b) return;
    auto* pa = static_cast<btDbvtProxy*>(a->data);
    auto* pb = static_cast<btDbvtProxy*>(b->data);
    if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
    broadphase.m_paircache->addOverlappingPair(pa, pb);
    ++broadphase.m_newpairs;
  }
};

// Whether the tree search reaches leaf `a` before leaf `b`: it takes a node's second child
// before its first.
bool searchedBefore(const btDbvtNode* a, const btDbvtNode* b) {
  bool pathA[64], pathB[64];  // from the leaf up: true where the node is its parent's second child
  int na = 0, nb = 0;
  for (const btDbvtNode* n = a; n->parent && na < 64; n = n->parent) pathA[na++] = n->parent->childs[1] == n;
  for (const btDbvtNode* n = b; n->parent && nb < 64; n = n->parent) pathB[nb++] = n->parent->childs[1] == n;
  for (int i = na - 1, j = nb - 1; i >= 0 && j >= 0; --i, --j)
    if (pathA[i] != pathB[j]) return pathA[i];
  return false;
}

// Bit for bit, corners only (the vectors' fourth lanes are not kept meaningful).
bool sameBox(const btDbvtVolume& a, const btDbvtVolume& b) {
  return std::memcmp(a.Mins().m_floats, b.Mins().m_floats, 3 * sizeof(btScalar)) == 0 &&
         std::memcmp(a.Maxs().m_floats, b.Maxs().m_floats, 3 * sizeof(btScalar)) == 0;
}

// A static of any kind: it pairs with no plain static, which are all the tree's objects but a few.
bool staticKind(const btDbvtProxy& p) {
  const int group = p.m_collisionFilterGroup;
  return (group == kStatic || group == kStaticTrigger || group == kMover) && !(p.m_collisionFilterMask & kStatic);
}

void unlist(std::vector<btDbvtProxy*>* list, btBroadphaseProxy* proxy) {
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), proxy);
  if (it == list->end()) return;
  *it = list->back();
  list->pop_back();
}

}  // namespace

std::vector<btDbvtProxy*>* Broadphase::memberList(int group) {
  switch (group) {
    case kStatic: return nullptr;
    case kStaticTrigger: return &staticTriggers_;
    case kMover: return &movers_;
    default: return &pairable_;
  }
}

const std::vector<btDbvtProxy*>& Broadphase::staticPartners(int group) const {
  switch (group) {
    case kStaticTrigger: return movers_;
    case kMover: return staticTriggers_;
    default: return none_;
  }
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                           collisionFilterMask, dispatcher);
  if (auto* list = memberList(collisionFilterGroup)) list->push_back(static_cast<btDbvtProxy*>(proxy));
  return proxy;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  unlist(memberList(proxy->m_collisionFilterGroup), proxy);
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::regroup(btBroadphaseProxy* proxy, int group, int mask) {
  unlist(memberList(proxy->m_collisionFilterGroup), proxy);
  proxy->m_collisionFilterGroup = group;
  proxy->m_collisionFilterMask = mask;
  if (auto* list = memberList(group)) list->push_back(static_cast<btDbvtProxy*>(proxy));
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  // The count of new pairs decides how many pairs the step's clean-up checks, but only while it
  // is below the number of pairs: the shortcut, which counts fewer, waits until it is not.
  const std::vector<btDbvtProxy*>& partners = staticPartners(proxy->m_collisionFilterGroup);
  if (m_deferedcollide || !staticKind(*proxy) || pairable_.size() + partners.size() > kMaxPairable ||
      m_newpairs < m_paircache->getNumOverlappingPairs()) {
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    return;
  }
  // Bullet's own update with its searches held back; its leaf changes exactly when it would
  // have searched.
  const bool wasFixed = proxy->stage == STAGECOUNT;
  const btDbvtVolume before = proxy->leaf->volume;
  m_deferedcollide = true;
  btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
  m_deferedcollide = false;
  if (!wasFixed && sameBox(before, proxy->leaf->volume)) return;
  m_needcleanup = true;
  collideFixedWithMovedStatic(proxy->leaf, partners);
  PairAdder adder(*this);
  m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, adder);
}

void Broadphase::collideFixedWithMovedStatic(btDbvtNode* leaf, const std::vector<btDbvtProxy*>& partners) {
  found_.clear();
  for (const std::vector<btDbvtProxy*>* list : {&std::as_const(pairable_), &partners})
    for (btDbvtProxy* p : *list)
      if (p->stage == STAGECOUNT && Intersect(p->leaf->volume, leaf->volume)) found_.push_back(p->leaf);
  if (found_.size() > 1) std::sort(found_.begin(), found_.end(), searchedBefore);
  PairAdder adder(*this);
  for (const btDbvtNode* n : found_) adder.Process(n, leaf);
}

}  // namespace engine::detail
