#include "content/ui.h"

namespace content {

engine::GameObject& makeCanvas(engine::World& world) { return world.createObject("Canvas"); }

engine::Text& makeText(engine::GameObject& parent, std::string name, std::string text, float fontSize) {
  engine::GameObject& o = parent.world().createObject(std::move(name), &parent);
  auto& t = o.addComponent<engine::Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  return t;
}

engine::Image& makeImage(engine::GameObject& parent, std::string name, engine::Color color) {
  engine::GameObject& o = parent.world().createObject(std::move(name), &parent);
  auto& img = o.addComponent<engine::Image>();
  img.color = color;
  return img;
}

}  // namespace content
