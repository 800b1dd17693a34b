#pragma once
// A list of listeners that a widget calls when something happens to it (a click, a new value).
// Scenes bind game operations here the way an editor would wire a widget's events.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace tv {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = size_t;

  ListenerId AddListener(Listener listener) {
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Calls every listener in the order they were added. A listener may add or remove listeners
  // (or destroy the widget's object): the call goes to the listeners present when it began.
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot)
      if (e.call) e.call(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener call;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace tv
