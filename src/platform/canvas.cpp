/*
 * Describes Image and Text to the class registry through namespace-scope constants; Text exposes
 * its string and font size.
 */
#include "platform/canvas.h"

#include "platform/class_info.h"

namespace engine {

namespace {

const Registration<Image> kImage([] {
  return ClassBuilder<Image>("Image").build();
});
const Registration<Text> kText([] {
  return ClassBuilder<Text>("Text").field("text", &Text::text).field("fontSize", &Text::fontSize).build();
});

}  // namespace

}  // namespace engine
