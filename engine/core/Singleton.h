#pragma once
// The `current` of a scene manager. A manager claims the slot in its Awake; the slot reads as
// absent once the manager's object is gone, so the next scene's manager can claim it.
//
//   class PlayDataManager : public tv::Component {
//    public:
//     static inline tv::Current<PlayDataManager> current;
//     void Awake() override { if (!current.Claim(this, "Not Single PlayDataManager")) return; ... }
//   };
//   if (PlayDataManager::current) PlayDataManager::current->AddGold(10);
#include <string_view>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace tv {

template <class T>
class Current {
 public:
  T* Get() const { return handle_.Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  bool operator==(const T* other) const { return Get() == other; }

  // The game's usual rule: a second live instance logs `errorLine` and stays, leaving the first
  // as `current`. Returns whether `self` is now current.
  bool Claim(T* self, std::string_view errorLine) {
    if (T* existing = Get(); existing && existing != self) {
      Log::Error(errorLine);
      return false;
    }
    handle_ = self->template handle<T>();
    return true;
  }
  // The server clients' rule: a second instance logs `errorLine` and destroys its own object.
  bool ClaimOrDestroy(T* self, std::string_view errorLine) {
    if (T* existing = Get(); existing && existing != self) {
      Log::Error(errorLine);
      Destroy(&self->gameObject());
      return false;
    }
    handle_ = self->template handle<T>();
    return true;
  }
  void Release(const T* self) {
    if (Get() == self) handle_.Reset();
  }
  void Reset() { handle_.Reset(); }

 private:
  Handle<T> handle_;
};

}  // namespace tv
