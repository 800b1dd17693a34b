/*
 * Keeps a process-wide table from behaviour names to factories, guarded by one mutex. Register
 * fills it, and Create looks a name up and makes an instance, so a name must be registered before
 * it is asked for.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>
#include <mutex>
#include <set>

#include "base/Log.h"

namespace tv {

namespace {
struct Registry {
  std::mutex lock;
  std::map<std::string, StateMachineBehaviourFactory, std::less<>> factories;
  std::set<std::string, std::less<>> reportedMissing;
};
Registry& Behaviours() {
  static Registry registry;
  return registry;
}
}  // namespace

void StateMachineBehaviours::Register(std::string name, StateMachineBehaviourFactory factory) {
  Registry& r = Behaviours();
  std::lock_guard guard(r.lock);
  // Registering a name again replaces its factory.
  r.factories[std::move(name)] = std::move(factory);
}

std::shared_ptr<StateMachineBehaviour> StateMachineBehaviours::Create(std::string_view name) {
  // The factory is copied out and called after the lock is released, so it may itself call
  // Register or Create without deadlock.
  StateMachineBehaviourFactory factory;
  {
    Registry& r = Behaviours();
    std::lock_guard guard(r.lock);
    auto it = r.factories.find(name);
    if (it == r.factories.end()) {
      // The insertion succeeds only the first time, so each unknown name is logged once until
      // Clear.
      if (r.reportedMissing.emplace(name).second)
        Log::Warning("No state behaviour is registered as " + std::string(name));
      return nullptr;
    }
    factory = it->second;
  }
  return factory ? factory() : nullptr;
}

void StateMachineBehaviours::Clear() {
  Registry& r = Behaviours();
  std::lock_guard guard(r.lock);
  r.factories.clear();
  r.reportedMissing.clear();
}

}  // namespace tv
