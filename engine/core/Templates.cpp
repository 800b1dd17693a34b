/*
 * Keeps one shared map from path to factory and builds objects from it: Instantiate looks the path
 * up, tells the observer, creates and places a root, then lets the factory fill it. The map and
 * the observer are function-local statics, built on first use, so registering from another file's
 * static initialiser works.
 */
#include "engine/core/Templates.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "base/Log.h"
#include "engine/core/GameObject.h"

namespace tv::Templates {
namespace {
std::unordered_map<std::string, TemplateFactory>& Registry() {
  static std::unordered_map<std::string, TemplateFactory> registry;
  return registry;
}
std::function<void(std::string_view)>& Observer() {
  static std::function<void(std::string_view)> observer;
  return observer;
}
}  // namespace

// Registering a path again replaces its factory.
void Register(std::string path, TemplateFactory factory) { Registry()[std::move(path)] = std::move(factory); }

bool Has(std::string_view path) { return Registry().contains(std::string(path)); }

std::vector<std::string> Paths() {
  std::vector<std::string> paths;
  paths.reserve(Registry().size());
  for (const auto& [path, factory] : Registry()) paths.push_back(path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

GameObject* Instantiate(std::string_view path, Vector3 position, Quaternion rotation, GameObject* parent) {
  auto it = Registry().find(std::string(path));
  if (it == Registry().end()) {
    static std::set<std::string> reported;
    // The insert succeeds once per path, so repeated requests for a missing template log a single
    // error, even across Clear.
    if (reported.insert(std::string(path)).second) Log::Error("Template not found: " + std::string(path));
    return nullptr;
  }
  if (const auto& observer = Observer()) observer(path);
  // "a/b/Crate" names the root "Crate"; a path without a slash is used whole.
  const size_t slash = path.rfind('/');
  const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  GameObject* root = GameObject::Create(name, parent);
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  auto factory = it->second;  // a copy: a factory may register templates
  factory(*root);
  return root;
}

void Clear() { Registry().clear(); }

void ObserveInstantiations(std::function<void(std::string_view path)> observer) { Observer() = std::move(observer); }

}  // namespace tv::Templates
