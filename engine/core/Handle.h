#pragma once
// A reference to a scene object or component that reads as absent once its target has been
// destroyed (at once, not only when memory is freed at the end of the frame).
#include <cstddef>
#include <memory>
#include <type_traits>

namespace tv {

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  explicit Handle(const std::shared_ptr<T>& target) : target_(target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : target_(other.weak()) {}

  // The live target, or nullptr once it is destroyed (or was never set).
  T* Get() const {
    // The runtime frees destroyed objects only at the end of a frame, so the raw pointer stays
    // valid for the rest of the frame even though the lock is released here.
    if (auto p = target_.lock(); p && !p->IsDestroyed()) return p.get();
    return nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { target_.reset(); }
  bool operator==(const Handle& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  const std::weak_ptr<T>& weak() const { return target_; }

 private:
  std::weak_ptr<T> target_;
};

}  // namespace tv
