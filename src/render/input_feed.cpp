/*
 * Feeds SDL's keyboard, mouse, touch and gamepad input to the world. `handle` takes events one by
 * one: it records held keys, open pads and finger numbers, and passes pointer events straight on
 * to the canvas system. `update` then applies the held keys and the polled state of each pad
 * through the bindings, and `releaseAll` lets go of whatever is held. Pads are keyed by SDL's
 * joystick instance id throughout.
 */
#include "render/input_feed.h"

#include <cmath>

#include "platform/canvas/canvas_system.h"
#include "platform/canvas/input_bindings.h"

namespace render {

namespace {

// Tested on each axis by itself: 0.4 on both does not count, though the stick is then pushed about
// 0.57.
constexpr float kPadUsed = 0.5f;  // a stick pushed this far counts as playing with the gamepad

}  // namespace

// An empty result means a key without a name, which `handle` ignores. Letters and digits go by
// their offset: SDLK_c is 2 past SDLK_a, giving "C".
std::string keyName(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  if (key >= SDLK_F1 && key <= SDLK_F12) return "F" + std::to_string(key - SDLK_F1 + 1);
  switch (key) {
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_SPACE: return "Space";
    case SDLK_RETURN: case SDLK_KP_ENTER: return "Return";
    case SDLK_TAB: return "Tab";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_LSHIFT: return "LeftShift";
    case SDLK_RSHIFT: return "RightShift";
    case SDLK_LCTRL: return "LeftControl";
    case SDLK_RCTRL: return "RightControl";
    default: return {};
  }
}

// Must run while SDL's controller subsystem is still up. Pads unplugged earlier were already
// closed and erased by `handle`.
InputFeed::~InputFeed() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// `make` is set only for a touch going down. A move or lift of an unknown finger, as after
// `releaseAll`, gives -1 and is dropped.
int InputFeed::fingerPointer(SDL_FingerID id, bool make) {
  auto it = fingers_.find(id);
  if (it != fingers_.end()) return it->second;
  if (!make) return -1;
  // The smallest pointer number not in use; 0 is the mouse.
  auto taken = [this](int n) {
    for (const auto& [finger, pointer] : fingers_)
      if (pointer == n) return true;
    return false;
  };
  // With 1 and 3 in use, a new finger gets 2.
  int n = 1;
  while (taken(n)) ++n;
  fingers_[id] = n;
  return n;
}

void InputFeed::handle(const SDL_Event& e) {
  engine::Input& input = world_.input();
  // Without a canvas system pointer events are dropped, while keys and pads still work.
  auto* canvas = world_.system<engine::CanvasSystem>();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      std::string name = keyName(e.key.keysym.sym);
      if (name.empty()) break;
      bool down = e.type == SDL_KEYDOWN;
      if (down) {
        keysHeld_.insert(name);
        input.noteDevice(engine::InputDevice::Keyboard);
      }
      else keysHeld_.erase(name);
      input.setKey(name, down);  // a key going down is also seen as pressed in the next frame
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index here but an instance id in the removal event, so the id is
      // looked up for the map key.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
        padStates_.erase(e.cdevice.which);
        // The source name must match the one `update` builds, or the pad's last input would not be
        // released.
        input.releaseSource(std::string(engine::kGamepadSource) + ":" + std::to_string(e.cdevice.which));
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      // Start does what Escape does: the pause panel in a level.
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) input.tapKey("Escape");
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as fingers below; SDL's copies of them as mouse clicks are dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !canvas) break;
      if (e.type == SDL_MOUSEBUTTONDOWN) canvas->pointerDown(mousePoint(e.button.x, e.button.y));
      else canvas->pointerUp(mousePoint(e.button.x, e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !canvas) break;
      canvas->pointerMove(mousePoint(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (!canvas) break;
      int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      // SDL gives touches as fractions of the window: 0.5 across a width of 800 is 400.
      engine::Vec2 at{e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)};
      if (e.type == SDL_FINGERDOWN) canvas->pointerDown(at, id);
      else if (e.type == SDL_FINGERMOTION) canvas->pointerMove(at, id);
      else {
        canvas->pointerUp(at, id);
        // Freed after pointerUp, so the canvas sees the touch end before another finger can take
        // its number.
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    default:
      break;
  }
}

void InputFeed::update() {
  engine::Input& input = world_.input();
  const auto& bindings = engine::bindingsOf(world_).all();
  engine::applyKeyboard(input, bindings, [this](std::string_view key) { return keysHeld_.find(key) != keysHeld_.end(); });
  for (auto& entry : pads_) {
    // Named, not bound: the web build's compiler cannot capture a structured binding.
    SDL_JoystickID id = entry.first;
    SDL_GameController* pad = entry.second;
    // The range is -32768 to 32767, so a full push left or up comes out a hair below -1.
    auto axis = [pad](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad, a) / 32767.0f; };
    auto button = [pad](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(pad, b) != 0; };
    engine::GamepadState s;
    s.leftX = axis(SDL_CONTROLLER_AXIS_LEFTX);
    s.leftY = axis(SDL_CONTROLLER_AXIS_LEFTY);
    s.leftTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    s.rightTrigger = axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    s.a = button(SDL_CONTROLLER_BUTTON_A);
    s.b = button(SDL_CONTROLLER_BUTTON_B);
    s.x = button(SDL_CONTROLLER_BUTTON_X);
    s.y = button(SDL_CONTROLLER_BUTTON_Y);
    s.leftShoulder = button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    s.rightShoulder = button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    s.dpadUp = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    s.dpadDown = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    s.dpadLeft = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    s.dpadRight = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    engine::applyGamepad(input, bindings, s, std::string(engine::kGamepadSource) + ":" + std::to_string(id));
    // Presses are told apart from holds for whoever waits for the next control (the controls list).
    bool used = std::fabs(s.leftX) > kPadUsed || std::fabs(s.leftY) > kPadUsed;
    // Compares with the state of the previous update, so a held button is tapped once.
    for (engine::PadControl c : engine::padControlsGoingDown(padStates_[id], s)) {
      input.tapPad(engine::padControlName(c));
      used = true;
    }
    if (used) input.noteDevice(engine::InputDevice::Gamepad);
    // Stored last: before the comparison, no control would ever seem to go down.
    padStates_[id] = s;
  }
}

// Pads stay open and padStates_ is kept, so a button held across this call is not tapped again by
// the next `update`.
void InputFeed::releaseAll() {
  engine::Input& input = world_.input();
  for (const std::string& key : keysHeld_) input.setKey(key, false);
  keysHeld_.clear();
  input.releaseSource(engine::kKeyboardSource);
  for (const auto& [id, pad] : pads_) input.releaseSource(std::string(engine::kGamepadSource) + ":" + std::to_string(id));
  if (auto* canvas = world_.system<engine::CanvasSystem>()) canvas->cancelAllPointers();
  fingers_.clear();
}

}  // namespace render
