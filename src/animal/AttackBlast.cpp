#include "animal/AttackBlast.h"

#include <algorithm>
#include <cmath>

#include "platform/core/class_info.h"
#include "platform/core/world.h"
#include "platform/graphics/mesh_renderer.h"

namespace {

using Style = AttackBlast::Style;
using engine::Quat;
using engine::Vec3;

constexpr int kRingChunks = 4;   // thrown by a dust ring
constexpr int kShockChunks = 6;  // thrown by a shock ring
constexpr int kTrailPieces = 7;  // along a whip's trail

/// Fast at first, slowing to a stop at 1.
float easeOut(float t) { return 1 - (1 - t) * (1 - t); }

/// The meshes of a style's pieces, in the order pose() places them.
std::vector<const char*> piecesOf(Style style) {
  switch (style) {
    case Style::Burst: return {"effect.burst"};
    case Style::DustRing: return {"effect.ring.dust", "effect.chunk", "effect.chunk", "effect.chunk", "effect.chunk"};
    case Style::ShockRing: {
      std::vector<const char*> pieces = {"effect.ring.shock", "effect.ring.dust"};
      pieces.insert(pieces.end(), kShockChunks, "effect.chunk");
      return pieces;
    }
    case Style::Streak: return {"effect.streak"};
    case Style::Bite: return {"effect.fang", "effect.fang"};
    case Style::Whip: return std::vector<const char*>(kTrailPieces, "effect.trail");
    case Style::None: break;
  }
  return {};
}

/// A chunk thrown out of a ring: `count` of them fan out evenly and arc up and down again,
/// landing as the blast ends. `progress` is 0..1 through the blast.
void throwChunk(engine::Transform& t, int index, int count, float progress, float out, float height) {
  float a = engine::kPi * 2 * (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
  float reach = 0.25f + out * progress * (0.85f + 0.15f * static_cast<float>(index % 2));
  float lift = 4 * height * progress * (1 - progress);
  t.setLocalPosition({std::cos(a) * reach, 0.12f + lift, std::sin(a) * reach});
  t.setLocalRotation(Quat::euler(320 * progress, 140 * progress * static_cast<float>(index + 1), 0));
}

}  // namespace

AttackBlast& AttackBlast::spawn(engine::World& world, Style style, Vec3 position, Quat rotation, float size) {
  engine::GameObject& root = world.createObject("AttackBlast");
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  root.transform().setLocalScale({size, size, size});
  auto& blast = root.addComponent<AttackBlast>();
  blast.style_ = style;
  for (const char* mesh : piecesOf(style)) {
    engine::GameObject& piece = world.createObject("Piece", &root);
    piece.addComponent<engine::MeshRenderer>(mesh).castShadows = false;
    blast.pieces_.push_back(&piece);
  }
  blast.pose();
  return blast;
}

void AttackBlast::update() {
  age_ += world().time().deltaTime();
  if (age_ >= kLifetime) {
    world().destroy(gameObject());
    return;
  }
  pose();
}

void AttackBlast::pose() {
  float t = std::clamp(age_ / kLifetime, 0.0f, 1.0f);
  float e = easeOut(t);
  float fade = 1 - t * t;  // strong at first, gone at the end
  for (size_t i = 0; i < pieces_.size(); ++i) {
    engine::GameObject* piece = pieces_[i].get();
    if (!piece) continue;
    engine::Transform& pt = piece->transform();
    int n = static_cast<int>(i);
    bool shown = true;
    switch (style_) {
      case Style::Burst: {
        float s = 0.5f + 1.3f * e;
        pt.setLocalScale({s, s, s});
        pt.setLocalRotation(Quat::angleAxis(50 * t, Vec3::forward()));
        break;
      }
      case Style::DustRing:
        if (n == 0) {
          float r = 0.5f + 2.0f * e;
          pt.setLocalScale({r, 0.7f + 0.6f * t, r});
        } else {
          pt.setLocalScale({0.2f, 0.2f, 0.2f});
          throwChunk(pt, n - 1, kRingChunks, t, 1.6f, 0.8f);
        }
        break;
      case Style::ShockRing:
        if (n <= 1) {
          float r = n == 0 ? 0.5f + 2.6f * e : 0.3f + 1.3f * e;
          pt.setLocalScale({r, n == 0 ? 1 - 0.5f * t : 0.8f + 0.6f * t, r});
        } else {
          pt.setLocalScale({0.22f, 0.22f, 0.22f});
          throwChunk(pt, n - 2, kShockChunks, t, 1.7f, 0.9f);
        }
        break;
      case Style::Streak: {
        float w = 2 - 1.4f * t;
        pt.setLocalScale({w, w, 3.5f * std::min(1.0f, t / 0.3f)});
        break;
      }
      case Style::Bite: {
        // Upper and lower fangs meet ahead of the mouth, the lower turned upside down.
        float gap = 0.05f + 0.45f * (1 - std::min(1.0f, t / 0.35f));
        float side = n == 0 ? 1.0f : -1.0f;
        pt.setLocalPosition({0, side * gap * 2.2f, 1.4f});
        pt.setLocalScale({2.2f, 2.2f, 2.2f});
        pt.setLocalRotation(n == 0 ? Quat::identity() : Quat::angleAxis(180, Vec3::forward()));
        break;
      }
      case Style::Whip: {
        // The pieces appear one after another from left to right round the front and shrink away.
        float appear = 0.4f * static_cast<float>(n) / (kTrailPieces - 1);
        shown = t >= appear;
        float deg = -80 + 160 * static_cast<float>(n) / (kTrailPieces - 1);
        float a = deg * engine::kPi / 180;
        constexpr float kRadius = 2.2f;
        pt.setLocalPosition({std::sin(a) * kRadius, 0, std::cos(a) * kRadius - 1.2f});
        pt.setLocalRotation(Quat::angleAxis(deg + 90, Vec3::up()));
        float u = shown ? (t - appear) / (1 - appear) : 0;
        float s = 0.1f + 0.6f * (1 - u);
        pt.setLocalScale({s, s, s});
        break;
      }
      case Style::None: break;
    }
    if (piece->activeSelf() != shown) piece->setActive(shown);
    if (auto* r = piece->getComponent<engine::MeshRenderer>()) r->tint.a = fade;
  }
}

namespace {
const engine::Registration<AttackBlast> kRegistration([] {
  return engine::ClassBuilder<AttackBlast>("AttackBlast").build();
});
}  // namespace
