#pragma once
// A scene object: a name, a tag, a layer, an active flag, a transform, children and components.
// Objects are made with GameObject::Create (or from a template) and belong to the scene that is
// active at that moment, unless marked with DontDestroyOnLoad.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace tv {

class Runtime;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  // Makes a new active object in the current runtime's active scene.
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  int layer = 0;

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Read every frame for every component, so kept as a flag instead of walking the parents.
  bool activeInHierarchy() const { return destroyed_ ? ParentChainActive() : activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  // Named child lookup: "child" or "child/grandchild", hidden children included.
  GameObject* Find(std::string_view path) const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Component& base = *raw;
    base.listensToTriggerStay_ = HasOwnTriggerStay<T>();
    if (base.listensToTriggerStay_) Component::CountTriggerStayListener();
    base.hasUpdate_ = HasOwnUpdate<T>();
    base.hasLateUpdate_ = HasOwnLateUpdate<T>();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->IsDestroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; hidden objects only when asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  Handle<GameObject> handle() { return Handle<GameObject>(shared_from_this()); }
  unsigned long long creationIndex() const { return creationIndex_; }
  int sceneId() const { return sceneId_; }

 private:
  friend class Runtime;
  friend class Component;
  GameObject(Runtime& runtime, std::string name);
  void Attach(std::shared_ptr<Component> component);
  // activeInHierarchy by walking up the parents: what the cached flag must always equal.
  bool ParentChainActive() const;
  // Recomputes the cached flag of this object and, where it changed, of its children. Called
  // right after activeSelf_ or parent_ changes, before any callback can look. Destroyed objects
  // are left alone: they leave their parent's child list, so they walk the chain instead.
  void RefreshActiveInHierarchy();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  Runtime& runtime_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // live objects only; see RefreshActiveInHierarchy
  bool destroyed_ = false;
  bool losesComponents_ = false;  // listed for the end-of-frame sweep of destroyed components
  Transform transform_{*this};
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
  unsigned long long creationIndex_ = 0;
  int sceneId_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

// Destroys an object (with its children) or a component now, or after `delay` seconds of scaled
// time. Destroyed things read as absent at once and are freed at the end of the frame.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
// Keeps an object (a root) alive across scene switches.
void DontDestroyOnLoad(GameObject* object);
// Every live, active object with this tag, in creation order.
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
GameObject* FindWithTag(std::string_view tag);
// Every live component on an active object, in creation order (a full scan: not for per-frame use).
std::vector<Component*> AllComponents();
// Every live component of type T on an active object, in creation order. The runtime keeps an
// index per type searched for, so this visits only the components of that type.
// The index behind the searches by type (Runtime::ShownComponentsOfType).
const std::vector<Component*>& ShownComponentsMatching(std::type_index key, bool (*matches)(Component*));
template <class T>
const std::vector<Component*>& ShownComponentsOfType() {
  return ShownComponentsMatching(typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  const std::vector<Component*>& shown = ShownComponentsOfType<T>();
  std::vector<T*> out;
  out.reserve(shown.size());
  for (Component* c : shown) out.push_back(dynamic_cast<T*>(c));
  return out;
}
template <class T>
T* FindObjectOfType() {
  const std::vector<Component*>& shown = ShownComponentsOfType<T>();
  return shown.empty() ? nullptr : dynamic_cast<T*>(shown.front());
}

}  // namespace tv
