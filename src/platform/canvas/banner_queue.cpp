/*
 * Feeds one display text from a queue of notices. Each update first sweeps the active child
 * notices into the queue, then runs down the time of the one on show, and only then takes the
 * next. The display object's active flag is the sole record of whether something is on show.
 */
#include "platform/canvas/banner_queue.h"

#include "platform/core/world.h"

namespace engine {

void BannerQueue::start() {
  if (Text* shown = display.get()) shown->gameObject().setActive(false);
}

bool BannerQueue::showing() const {
  const Text* shown = display.get();
  return shown && shown->gameObject().activeSelf();
}

void BannerQueue::take(const std::string& notice) {
  // Refreshes only while nothing waits: with A on show and B waiting, another A queues behind B.
  if (showing() && display->text == notice && waiting_.empty()) {
    left_ = showSeconds;
    return;
  }
  if (!waiting_.empty() && waiting_.back() == notice) return;
  waiting_.push_back(notice);
  while (static_cast<int>(waiting_.size()) > maxWaiting) waiting_.pop_front();
}

void BannerQueue::update() {
  Text* shown = display.get();
  if (!shown) return;
  // Copied: a notice switched off here must not disturb the walk over the children.
  const std::vector<GameObject*> notices = gameObject().children();
  for (GameObject* notice : notices) {
    if (notice == &shown->gameObject() || !notice->activeSelf()) continue;
    if (const Text* text = notice->getComponent<Text>()) take(text->text);
    notice->setActive(false);
  }
  if (showing()) {
    left_ -= world().time().deltaTime();
    if (left_ > 0) return;
    shown->gameObject().setActive(false);
  }
  if (waiting_.empty()) return;
  shown->text = waiting_.front();
  waiting_.pop_front();
  shown->gameObject().setActive(true);
  left_ = showSeconds;
}

}  // namespace engine
