/*
 * Each frame undoes the previous frame's fading and then fades whatever one ray from the hero
 * towards the camera rig hits. Lst_TransparentedRenderer links the two halves: the cast records
 * how to undo each change, and the next restore replays and empties it. The handles to the rig and
 * the hero are taken at Start and looked up again whenever one is empty.
 */
#include "game/battle/ObjectAlphaManager.h"

#include "game/battle/CamFollow.h"
#include "game/battle/MapFiles.h"

void ObjectAlphaManager::Start() {
  TransparentRayLayer = tv::LayerMask::GetMask({kColLayerName});
  TakeSceneReferences();
}

void ObjectAlphaManager::TakeSceneReferences() {
  if (CamFollow* rig = CamFollow::current.Get()) campos = rig->gameObject().handle();
  // The hero is the object tagged "Player" (the one Playermovement lives on).
  if (tv::GameObject* hero = tv::FindWithTag("Player")) PlayerPos = hero->handle();
}

void ObjectAlphaManager::Update() { Camera_TransparentProcess_Operation(); }

void ObjectAlphaManager::Camera_TransparentProcess_Operation() {
  // Restoring comes before the early return, so obstacles do not stay faded when the rig or hero
  // is gone. It must also precede the cast, which would otherwise record the see-through material
  // as the original.
  RestoreObstacles();
  if (!campos || !PlayerPos) TakeSceneReferences();
  const tv::GameObject* rig = campos.Get();
  const tv::GameObject* hero = PlayerPos.Get();
  if (!rig || !hero) return;
  const tv::Vector3 from = hero->transform().position();
  HitRayTransparentObject(from, (rig->transform().position() - from).normalized());
}

void ObjectAlphaManager::RestoreObstacles() {
  for (const St_ObstacleRendererInfo& entry : Lst_TransparentedRenderer) {
    // An entry fills either Mesh_Renderer or OriTrans, never both. If the recorded object has been
    // destroyed, both lookups give null and the entry is simply dropped.
    if (tv::MeshRenderer* renderer = entry.Mesh_Renderer.Get()) {
      renderer->SetSharedMaterial(entry.OrinShader);
    } else if (tv::GameObject* obstacle = entry.OriTrans.Get()) {
      for (tv::GameObject* child : obstacle->children()) child->SetActive(true);
    }
  }
  Lst_TransparentedRenderer.clear();
}

// An obstacle met twice on one ray (two colliders on one object) is faded once: recording it
// again would remember the see-through material as its own and leave it see-through for good.
bool ObjectAlphaManager::AlreadyFaded(const tv::GameObject& obstacle) const {
  for (const St_ObstacleRendererInfo& entry : Lst_TransparentedRenderer) {
    const tv::MeshRenderer* renderer = entry.Mesh_Renderer.Get();
    if ((renderer && &renderer->gameObject() == &obstacle) || entry.OriTrans.Get() == &obstacle) return true;
  }
  return false;
}

void ObjectAlphaManager::HitRayTransparentObject(tv::Vector3 from, tv::Vector3 direction) {
  // A rig exactly at the hero's position leaves no direction to cast in; the hits are cleared so
  // that last frame's do not linger.
  if (direction == tv::Vector3::zero()) {
    TransparentHits.clear();
    return;
  }
  // The ray does not stop at the rig, so obstacles beyond it on the same line are faded too.
  TransparentHits = tv::Physics::RaycastAll(from, direction, std::numeric_limits<float>::infinity(), TransparentRayLayer);
  for (const tv::RaycastHit& hit : TransparentHits) {
    if (!hit.collider) continue;
    tv::GameObject& obstacle = hit.collider->gameObject();
    if (AlreadyFaded(obstacle)) continue;
    // An obstacle with its own renderer swaps material, with the original read before the swap.
    // One without is treated as a parent of visible parts, and its direct children are switched
    // off instead.
    if (tv::MeshRenderer* renderer = obstacle.GetComponent<tv::MeshRenderer>()) {
      St_ObstacleRendererInfo entry;
      entry.Mesh_Renderer = renderer->handle<tv::MeshRenderer>();
      entry.OrinShader = renderer->sharedMaterial();
      renderer->SetSharedMaterial(TransparentShader);
      Lst_TransparentedRenderer.push_back(std::move(entry));
    } else {
      for (tv::GameObject* child : obstacle.children()) child->SetActive(false);
      St_ObstacleRendererInfo entry;
      entry.OriTrans = obstacle.handle();
      Lst_TransparentedRenderer.push_back(std::move(entry));
    }
  }
}
