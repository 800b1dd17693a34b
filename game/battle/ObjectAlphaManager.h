#pragma once
// Keeps the hero in sight: every frame each obstacle (layer "Col") on the line from the hero
// through the camera rig turns see-through, and last frame's obstacles are restored first, so
// an obstacle that stops hiding the hero is solid again the next frame.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

struct St_ObstacleRendererInfo {
  tv::Handle<tv::MeshRenderer> Mesh_Renderer;
  std::shared_ptr<tv::Material> OrinShader;
  tv::Handle<tv::GameObject> OriTrans;  // an obstacle without a renderer: its children were hidden
};

class ObjectAlphaManager : public tv::Component {
 public:
  std::vector<St_ObstacleRendererInfo> Lst_TransparentedRenderer;
  std::vector<tv::RaycastHit> TransparentHits;
  int TransparentRayLayer = 0;
  std::shared_ptr<tv::Material> TransparentShader;
  tv::Handle<tv::GameObject> campos;
  tv::Handle<tv::GameObject> PlayerPos;

  void Start() override;
  void Update() override;

  void Camera_TransparentProcess_Operation();

 private:
  void TakeSceneReferences();
  void RestoreObstacles();
  void HitRayTransparentObject(tv::Vector3 from, tv::Vector3 direction);
  bool AlreadyFaded(const tv::GameObject& obstacle) const;
};
