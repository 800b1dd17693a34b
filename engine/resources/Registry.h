/*
 * Guards one map with one mutex, held for the whole of each operation, so callers on several
 * threads need no lock of their own. Values leave as shared pointers, so a resource already handed
 * out outlives its replacement by Put or a Clear.
 */
#pragma once
// A thread-safe map from resource path to a shared, immutable resource (sprites, clips).
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tv::detail {

template <class T>
class PathRegistry {
 public:
  void Put(std::string path, std::shared_ptr<const T> value) {
    std::lock_guard guard(lock_);
    items_[std::move(path)] = std::move(value);
  }
  std::shared_ptr<const T> Find(std::string_view path) const {
    std::lock_guard guard(lock_);
    auto it = items_.find(path);
    return it == items_.end() ? nullptr : it->second;
  }
  std::vector<std::string> Paths() const {
    std::lock_guard guard(lock_);
    std::vector<std::string> out;
    for (const auto& [path, value] : items_) out.push_back(path);
    return out;
  }
  void Clear() {
    std::lock_guard guard(lock_);
    items_.clear();
  }

 private:
  mutable std::mutex lock_;
  // The transparent comparator lets Find search by string_view without building a key.
  std::map<std::string, std::shared_ptr<const T>, std::less<>> items_;
};

}  // namespace tv::detail
