// The bits a knocked prop leaves: they fly, settle on the ground where it stood, and go.

#include "city/PropDebris.h"
#include "city_fixture.h"

namespace city_test {
namespace {

class PropDebrisTest : public CityTest {};

TEST_F(PropDebrisTest, TheBitsFlyThenSettleOnTheGroundAndGoAfterTheirLifetime) {
  PropDebris& debris = PropDebris::scatter(*world, {4, 2, -3}, 2);
  engine::Ref<engine::GameObject> root(&debris.gameObject());
  EXPECT_FALSE(debris.settled());
  float highest = 0;
  for (int i = 0; i < 25; ++i) {
    steps(1);
    for (engine::GameObject* chunk : root->children()) highest = std::max(highest, chunk->transform().position().y);
  }
  EXPECT_GT(highest, 2.8f);  // thrown up first
  seconds(1.5f);
  ASSERT_TRUE(debris.settled());
  std::vector<Vec3> lying;
  for (engine::GameObject* chunk : root->children()) {
    Vec3 p = chunk->transform().position();
    EXPECT_NEAR(p.y, 2.12f, 1e-3f);  // on the ground it was given
    EXPECT_LT(engine::distance(Vec3{p.x, 0, p.z}, Vec3{4, 0, -3}), 4.0f);  // near where the prop stood
    lying.push_back(p);
  }
  seconds(1);
  for (size_t i = 0; i < lying.size(); ++i) EXPECT_EQ(root->children()[i]->transform().position(), lying[i]);  // still
  seconds(PropDebris::kLifetime);
  EXPECT_EQ(root.get(), nullptr);
}

}  // namespace
}  // namespace city_test
