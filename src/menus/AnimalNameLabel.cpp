/*
 * Pulls the name for the screen's current index into the label on enable and on every late update,
 * writing the text only when it differs.
 */
#include "menus/AnimalNameLabel.h"

#include "platform/core/class_info.h"

void AnimalNameLabel::refresh() {
  engine::Text* text = label.get();
  if (!text || !shownIndex) return;
  int i = shownIndex();
  std::string name = i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : "";
  if (text->text != name) text->text = std::move(name);
}

namespace {
const engine::Registration<AnimalNameLabel> kRegistration([] {
  return engine::ClassBuilder<AnimalNameLabel>("AnimalNameLabel").field("label", &AnimalNameLabel::label).build();
});
}  // namespace
