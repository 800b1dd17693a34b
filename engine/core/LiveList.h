#pragma once
// The live components of one kind in the current runtime, for engine services that visit them
// every frame without scanning the scene. A service keeps one list as a static, adds each
// component when it wakes, and registers its frame system the first time a runtime sees one.
// The list empties itself when its runtime shuts down, so the next runtime starts clean.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"

namespace tv {

template <class T>
class LiveList {
 public:
  // `onFirstInRuntime` runs when this is the first add since the current runtime began.
  void Add(T& component, const std::function<void()>& onFirstInRuntime = {}) {
    Runtime& runtime = Runtime::Current();
    if (owner_ != &runtime) {
      items_.clear();
      owner_ = &runtime;
      runtime.OnShutdown([this] {
        items_.clear();
        owner_ = nullptr;
      });
      if (onFirstInRuntime) onFirstInRuntime();
    }
    items_.push_back(component.template handle<T>());
  }

  // Visits the live entries in the order they were added. Entries added during the visit are
  // seen from the next visit on; entries destroyed during it are skipped.
  template <class Visit>
  void ForEach(Visit&& visit) {
    if (visiting_ == 0) Compact();  // a nested visit must not shrink the list under the outer one
    ++visiting_;
    const size_t count = items_.size();
    for (size_t i = 0; i < count; ++i) {
      T* item = items_[i].Get();  // items_ may grow inside visit: index, never hold a reference
      if (item) visit(*item);
    }
    --visiting_;
  }

 private:
  void Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i].Get()) items_[kept++] = items_[i];
    items_.resize(kept);
  }

  Runtime* owner_ = nullptr;
  std::vector<Handle<T>> items_;
  int visiting_ = 0;
};

}  // namespace tv
