/*
 * Keeps a map from names to factories and the sprites they made, one mutex guarding every access.
 * Defining only stores the factory; the first lookup runs it and caches the result, which later
 * lookups share.
 */
#include "platform/canvas/sprite.h"

namespace engine {

SpriteLibrary& SpriteLibrary::global() {
  static SpriteLibrary library;
  return library;
}

void SpriteLibrary::define(std::string name, Factory factory) {
  std::lock_guard lock(mutex_);
  // The null sprite makes the next get() run the new factory; holders of the old sprite keep it
  // alive through their shared_ptr.
  entries_[std::move(name)] = Entry{std::move(factory), nullptr};
}

std::shared_ptr<const Sprite> SpriteLibrary::get(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(name);
  if (it == entries_.end()) return nullptr;
  // The factory runs under the lock, which is not recursive, so it must not call this library.
  if (!it->second.sprite && it->second.factory) {
    Sprite made = it->second.factory();
    made.name = std::string(name);
    it->second.sprite = std::make_shared<const Sprite>(std::move(made));
  }
  return it->second.sprite;
}

bool SpriteLibrary::contains(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return entries_.find(name) != entries_.end();
}

void SpriteLibrary::forget(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto it = entries_.find(name); it != entries_.end()) entries_.erase(it);
}

std::vector<std::string> SpriteLibrary::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [name, entry] : entries_) out.push_back(name);
  return out;
}

}  // namespace engine
