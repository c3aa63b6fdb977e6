/*
 * Pointer events stamp the current frame number, and the down and up queries compare that stamp
 * with the frame now running, so no flag has to be cleared afterwards. The queries are also
 * published as fields that cannot be written.
 */
#include "animal/MyButton.h"

#include "platform/core/class_info.h"
#include "platform/core/world.h"

void MyButton::onPointerDown() {
  state = true;
  lastPressed = world().time().frameCount();
}

void MyButton::onPointerUp() {
  state = false;
  LastReleased = world().time().frameCount();
}

// A press in frame 10 answers true throughout frame 11 and false from frame 12. Without the -1
// test, a button never pressed would match in frame 0, since -1 + 1 is 0.
bool MyButton::isFrameAfter(int frame) const { return frame != -1 && world().time().frameCount() == frame + 1; }

bool MyButton::GetButtonDown() const { return isFrameAfter(lastPressed); }

bool MyButton::GetButtonUp() const { return isFrameAfter(LastReleased); }

namespace {

// The three queries, as read-only fields of the table.
void addQuery(engine::ClassInfo& info, std::string name, bool (MyButton::*query)() const) {
  engine::FieldInfo f;
  f.name = std::move(name);
  f.kind = engine::ValueKind::Bool;
  f.get = [query](engine::Component& c) { return engine::Value{(static_cast<MyButton&>(c).*query)()}; };
  // Refuses the write: the value is computed on each read, so there is nothing to store.
  f.set = [](engine::Component&, const engine::Value&) { return false; };
  info.fields.push_back(std::move(f));
}

const engine::Registration<MyButton> kRegistration([] {
  engine::ClassInfo info = engine::ClassBuilder<MyButton>("MyButton")
                               .field("state", &MyButton::state)
                               .field("lastPressed", &MyButton::lastPressed)
                               .field("LastReleased", &MyButton::LastReleased)
                               .build();
  addQuery(info, "GetButton_", &MyButton::GetButton);
  addQuery(info, "GetButtonDown_", &MyButton::GetButtonDown);
  addQuery(info, "GetButtonUp_", &MyButton::GetButtonUp);
  return info;
});

}  // namespace
