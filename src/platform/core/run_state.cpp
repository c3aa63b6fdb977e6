#include "platform/core/run_state.h"

#include <algorithm>

namespace engine {

namespace {

// The spare run state serves the statics while no world exists; it is never freed.
RunState& spare() {
  static RunState* state = new RunState;
  return *state;
}

RunState* currentState = nullptr;        // the run state the statics use; null until first asked
std::vector<RunState*>& owned() {        // those of the worlds that exist, oldest first
  static std::vector<RunState*>* states = new std::vector<RunState*>;
  return *states;
}

}  // namespace

RunState& RunState::current() {
  if (!currentState) currentState = &spare();
  return *currentState;
}

void RunState::makeCurrent(RunState& state) {
  if (currentState == &spare() && &state != &spare()) spare().slots_.clear();
  currentState = &state;
}

void RunState::joined(RunState& state) {
  owned().push_back(&state);
  makeCurrent(state);
}

void RunState::left(RunState& state) {
  std::vector<RunState*>& states = owned();
  states.erase(std::remove(states.begin(), states.end(), &state), states.end());
  if (currentState != &state) return;
  // Back to the newest world that still exists, else to a spare one made fresh.
  if (states.empty()) {
    spare().slots_.clear();
    currentState = &spare();
  } else {
    currentState = states.back();
  }
}

}  // namespace engine
