/*
 * Switches the game's sound off and on and passes a quality level to the device. The static flag
 * issound is true while sound is off; the store keeps the same choice between runs, as 1 for on
 * and 2 for off. applySavedSound carries the saved value into the flag and the audio system,
 * Soundfun flips all three, and showSoundState derives the two controls from the flag.
 */
#include "menus/SettingPanel.h"

#include <string>

#include "platform/audio/audio.h"
#include "platform/canvas/canvas_controls.h"
#include "platform/core/class_info.h"
#include "platform/core/device.h"
#include "state/saved_keys.h"

namespace {

constexpr int kSoundOn = 1;
constexpr int kSoundOff = 2;

void setMuted(engine::World& world, bool muted) {
  if (auto* audio = world.system<engine::AudioSystem>()) audio->setMuted(muted);
}

void setInteractable(const engine::Ref<engine::GameObject>& control, bool interactable) {
  if (auto* o = control.get())
    if (auto* button = o->getComponent<engine::Button>()) button->interactable = interactable;
}

void show(const engine::Ref<engine::GameObject>& control) {
  if (auto* o = control.get()) o->setActive(true);
}

}  // namespace

void SettingPanel::applySavedSound(engine::World& world) {
  // Only a saved 2 silences the game: 1 gives false, and so does the 0 read when nothing was
  // saved, so a first run starts with sound.
  issound = world.store().getInt(keys::kSound) == kSoundOff;
  setMuted(world, issound);
}

void SettingPanel::awake() {
  // A saved choice shows both controls; with none the scene's visibility stands.
  int saved = world().store().getInt(keys::kSound);
  if (saved == kSoundOn || saved == kSoundOff) {
    show(soundON);
    show(soundOFF);
  }
}

void SettingPanel::onEnable() { showSoundState(); }

// One control takes presses at a time: with issound true soundOFF is interactable and soundON is
// not.
void SettingPanel::showSoundState() {
  // The control of the current state is the live one; pressing it switches.
  setInteractable(soundOFF, issound);
  setInteractable(soundON, !issound);
}

void SettingPanel::Soundfun() {
  if (issound) {
    setMuted(world(), false);
    issound = false;
    world().store().setInt(keys::kSound, kSoundOn);
  } else {
    issound = true;
    setMuted(world(), true);
    world().store().setInt(keys::kSound, kSoundOff);
  }
  // Has to follow the flip, because it reads issound.
  showSoundState();
}

void SettingPanel::Musicfun() { ismusic = !ismusic; }

void SettingPanel::QualityFun(int num) {
  debugLog(std::to_string(num));
  if (auto* device = world().system<engine::Device>()) device->setQualityLevel(num);
}

namespace {
const engine::Registration<SettingPanel> kRegistration([] {
  return engine::ClassBuilder<SettingPanel>("SettingPanel")
      .staticField("issound", &SettingPanel::issound)
      .staticField("ismusic", &SettingPanel::ismusic)
      .field("soundON", &SettingPanel::soundON)
      .field("soundOFF", &SettingPanel::soundOFF)
      .op("Soundfun", &SettingPanel::Soundfun)
      .op("Musicfun", &SettingPanel::Musicfun)
      .op("QualityFun", &SettingPanel::QualityFun)
      .build();
});
}  // namespace
