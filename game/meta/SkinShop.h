#pragma once
// Two small pieces of the costume panel: the panel's camera swap and the costume preview.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class Playermovement;

// While the costume panel shows, the camera looks at the preview (target 0) instead of the
// stage (target 1).
class SkinShop : public tv::Component {
 public:
  static constexpr int kLastSkin = 17;

  tv::Handle<Playermovement> skincat;  // the hero; kept for the scene, never read
  int selectindex = 0;
  tv::Handle<tv::GameObject> CamTarget[2];

  void OnEnable() override { ShowTarget(0); }
  void OnDisable() override { ShowTarget(1); }

  void OnPre() { selectindex = selectindex > 0 ? selectindex - 1 : 0; }
  void OnNext() { selectindex = selectindex < kLastSkin ? selectindex + 1 : kLastSkin; }
  // The selection shows nothing yet: each card already wears its own costume.
  void OnSelectSkin() {}

 private:
  void ShowTarget(int shown);
};

// Shows one of its models and hides the others.
class CatEquip : public tv::Component {
 public:
  std::vector<tv::Handle<tv::GameObject>> obj;

  // The animation controller of the model now shown; nullptr when `index` names no model.
  tv::Animator* CatSetting(int index);
};
