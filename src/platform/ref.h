#pragma once

#include <memory>

namespace engine {

/// Something whose references must go null once it is gone: objects and components.
class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) : token_(std::make_shared<char>(0)) {}  // a copy is a new life
  Lifetime& operator=(const Lifetime&) { return *this; }
  std::weak_ptr<char> token() const { return token_; }

 protected:
  void endLife() { token_.reset(); }

 private:
  std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

/// A reference to an object or component that resolves to null once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target), life_(target ? target->token() : std::weak_ptr<char>{}) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  /// The target, or null when there is none or it was destroyed.
  T* get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
