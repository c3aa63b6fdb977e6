/*
 * Checks that a sprite library runs a factory only when its sprite is first asked for, then hands
 * out the same sprite until the name is defined again.
 */
#include "platform/canvas/sprite.h"

#include <gtest/gtest.h>

namespace {

engine::Sprite ring(float thickness) {
  engine::Sprite s;
  s.kind = engine::SpriteKind::Ring;
  s.thickness = thickness;
  return s;
}

TEST(SpriteLibrary, MakesASpriteOnceOnFirstUseAndSharesIt) {
  engine::SpriteLibrary library;
  int made = 0;
  library.define("halo", [&] {
    ++made;
    return ring(0.3f);
  });
  EXPECT_TRUE(library.contains("halo"));
  EXPECT_EQ(made, 0);
  auto first = library.get("halo");
  auto second = library.get("halo");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(first->name, "halo");  // named by the library, whatever the factory said
  EXPECT_EQ(first->kind, engine::SpriteKind::Ring);
}

TEST(SpriteLibrary, AnUnknownNameIsNullAndARedefinitionReplacesTheSprite) {
  engine::SpriteLibrary library;
  EXPECT_EQ(library.get("halo"), nullptr);
  EXPECT_FALSE(library.contains("halo"));
  library.define("halo", [] { return ring(0.3f); });
  // This get makes the first sprite, so the redefinition has to displace one already made and not
  // just an unused factory.
  ASSERT_NE(library.get("halo"), nullptr);
  library.define("halo", [] { return ring(0.6f); });
  EXPECT_FLOAT_EQ(library.get("halo")->thickness, 0.6f);
  library.define("badge", [] { return ring(0.1f); });
  // Sorted by name: halo was defined first but comes second, and its redefinition adds no second
  // entry.
  EXPECT_EQ(library.names(), (std::vector<std::string>{"badge", "halo"}));
}

}  // namespace
