/*
 * Maintains the object tree with its cached active flags, tags and scene membership, and tells the
 * runtime what changed. SetActive and SetParent keep one order: change the flag or link, refresh
 * the cached flags down the tree, and only then let the runtime activate or deactivate the
 * subtree, so callbacks meet a consistent tree. The free functions at the end pass through to the
 * current runtime, and the Destroy ones do nothing when there is none.
 */
#include "engine/core/GameObject.h"

#include "base/Log.h"
#include "engine/core/Runtime.h"

namespace tv {

GameObject::GameObject(Runtime& runtime, std::string name_) : name(std::move(name_)), runtime_(runtime) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return Runtime::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetTag(std::string tag) {
  if (tag == tag_) return;
  std::string old = std::exchange(tag_, std::move(tag));
  // The object already carries the new tag here, so the old one has to be handed over separately.
  if (!destroyed_) runtime_.TagChanged(*this, old);
}

bool GameObject::ParentChainActive() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

// The walk stops wherever a flag stays the same. Showing a parent with one active child and one
// switched-off child flips the parent and the first child, raising shapeVersion_ by 2, and never
// visits what lies under the second.
void GameObject::RefreshActiveInHierarchy() {
  if (destroyed_) return;
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
  if (now == activeInHierarchy_) return;  // the children's flags follow from this one: unchanged too
  activeInHierarchy_ = now;
  ++runtime_.shapeVersion_;
  for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (destroyed_ || active == activeSelf_) return;
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  // Under a hidden parent the object was hidden and stays so; only activeSelf_ is recorded for
  // later.
  if (!parentActive) return;
  if (active)
    runtime_.ActivateTree(*this);
  else
    runtime_.DeactivateTree(*this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (destroyed_ || newParent == parent_ || newParent == this) return;
  // Walks up from the new parent to refuse a cycle, which would make every walk along parent_
  // endless.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent refused: " + name + " cannot be placed under its own child");
      return;
    }
  // The world pose and active state are read while the old parent is still linked; after the
  // switch they would be answered for the new one.
  const Vector3 worldPosition = transform_.position();
  const Quaternion worldRotation = transform_.rotation();
  const bool wasActive = activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  // A destroyed new parent counts as none, so the object becomes a root instead of staying where
  // it was. A new root keeps its sceneId_.
  parent_ = newParent && !newParent->destroyed_ ? newParent : nullptr;
  RefreshActiveInHierarchy();
  if (parent_) {
    parent_->children_.push_back(this);
    if (parent_->sceneId_ != sceneId_) {
      // A child lives and dies with its parent's scene.
      std::vector<GameObject*> stack{this};
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->sceneId_ = parent_->sceneId_;
        for (GameObject* c : o->children_) stack.push_back(c);
      }
    }
  }
  if (worldPositionStays) {
    transform_.SetPosition(worldPosition);
    transform_.SetRotation(worldRotation);
  }
  const bool nowActive = activeInHierarchy();
  // Only a net change is reported: moving between two active parents triggers neither call.
  if (wasActive && !nowActive) runtime_.DeactivateTree(*this);
  if (!wasActive && nowActive) runtime_.ActivateTree(*this);
}

// Takes one path part per round: "a/b" first finds child "a", then looks for "b" in it. The first
// child with a matching name is final, so if two are named "a" and only the second holds "b", the
// result is nullptr. An empty path also gives nullptr.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const GameObject* child : at->children_)
      if (!child->destroyed_ && child->name == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

void GameObject::Attach(std::shared_ptr<Component> component) { runtime_.Register(std::move(component), *this); }

void Destroy(GameObject* object, float delay) {
  if (auto* r = Runtime::TryCurrent()) r->DestroyObject(object, delay);
}

void Destroy(Component* component, float delay) {
  if (auto* r = Runtime::TryCurrent()) r->DestroyComponent(component, delay);
}

void DontDestroyOnLoad(GameObject* object) { Runtime::Current().MarkPersistent(object); }

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) { return Runtime::Current().FindWithTag(tag); }

GameObject* FindWithTag(std::string_view tag) {
  auto all = Runtime::Current().FindWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<Component*> AllComponents() { return Runtime::Current().LiveComponents(); }

const std::vector<Component*>& ShownComponentsMatching(std::type_index key, bool (*matches)(Component*)) {
  return Runtime::Current().ShownComponentsOfType(key, matches);
}

}  // namespace tv
