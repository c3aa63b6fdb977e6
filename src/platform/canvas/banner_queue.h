#pragma once

#include <deque>
#include <string>

#include "platform/canvas/canvas.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace engine {

/// Shows the notices kept under its object one at a time. A notice that game code switches on is
/// taken into a queue and switched off again; the front of the queue is written into `display`
/// for `showSeconds` of game time, then the next one takes its place. A notice that repeats the
/// one on show keeps it up for its full time again; one that repeats the last waiting one is not
/// queued twice; beyond `maxWaiting` the oldest waiting notice is dropped.
class BannerQueue : public Component {
 public:
  Ref<Text> display;       // the one banner on screen; its object is shown while it has a notice
  float showSeconds = 1.5f;  // game seconds each notice stays up
  int maxWaiting = 2;        // notices held back while one shows

  void start() override;
  void update() override;

  /// The notices waiting behind the one on show, oldest first.
  const std::deque<std::string>& waiting() const { return waiting_; }

 private:
  void take(const std::string& notice);
  bool showing() const;

  std::deque<std::string> waiting_;
  float left_ = 0;  // game seconds the notice on show stays up
};

}  // namespace engine
