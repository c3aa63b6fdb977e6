/*
 * Drives a loading screen with two coroutines, one loading a scene behind an overlay and a
 * progress bar, the other typing out a text. The public calls only start a routine, which then
 * carries on over later frames. Overlay, bar and text are looked up at each use and skipped when
 * absent.
 */
#include "state/Load_Scene.h"

#include "platform/core/class_info.h"
#include "platform/core/world.h"

void Load_Scene::start() { world().time().setTimeScale(1); }

void Load_Scene::load_screen(int sceneIndex) { startRoutine(loading(sceneIndex)); }

void Load_Scene::Chating() { startRoutine(typing()); }

engine::Routine Load_Scene::loading(int sceneIndex) {
  world().time().setTimeScale(1);
  if (auto overlay = load.get()) overlay->setActive(true);
  asyn = world().loadSceneAsync(sceneIndex);
  if (!asyn) co_return;
  // Holds the new scene back until the loop has filled the bar, which happens once progress
  // reaches 0.9.
  asyn->allowSceneActivation = false;
  while (!asyn->isDone()) {
    if (auto bar = filling.get()) bar->setFillAmount(asyn->progress());
    if (asyn->progress() >= 0.9f) {
      if (auto bar = filling.get()) bar->setFillAmount(1);
      asyn->allowSceneActivation = true;
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine Load_Scene::typing() {
  // One character at a time; a character of several UTF-8 bytes is appended whole.
  size_t i = 0;
  while (i < sentences.size()) {
    // Bytes of the form 10xxxxxx continue a character, so the pair C3 A9 gives len 2.
    size_t len = 1;
    while (i + len < sentences.size() && (static_cast<unsigned char>(sentences[i + len]) & 0xC0) == 0x80) ++len;
    if (auto text = dailog.get()) text->text.append(sentences, i, len);
    i += len;
    co_await engine::WaitSeconds{TypingSpeed};
  }
}

namespace {
const engine::Registration<Load_Scene> kRegistration([] {
  return engine::ClassBuilder<Load_Scene>("Load_Scene")
      .field("load", &Load_Scene::load)
      .field("filling", &Load_Scene::filling)
      .field("dailog", &Load_Scene::dailog)
      .field("sentences", &Load_Scene::sentences)
      .field("TypingSpeed", &Load_Scene::TypingSpeed)
      .op("load_screen", &Load_Scene::load_screen)
      .op("Chating", &Load_Scene::Chating)
      .build();
});
}  // namespace
