#pragma once
// A floating damage number: made under the UI canvas for one hit, it stands over the struck
// object for 0.8 s, rises for 0.2 s and is gone 1 s after it was made. Its colours, size and
// label follow the hit kind.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/state/ItemData.h"

class DamageText : public tv::Component {
 public:
  static constexpr float kMoveStartDelay = 0.8f;
  static constexpr float kLifetime = 1.0f;
  static constexpr float kRiseSpeed = 2.0f;

  tv::Handle<tv::Text> txt;
  bool IsMoveStart = false;
  tv::Handle<tv::GameObject> Createpoint;
  float UpIndex = 0.0f;
  float Dir = 0.0f;

  void OnEnable() override;
  void LateUpdate() override;

  // `_UpIndex` is taken for the callers' sake and not used: the height is drawn at random.
  void OnDamageText(double _Damage, tv::GameObject* pos, float _UpIndex, DMAGE_TEXT_TYPE CriType, bool Small);
  void MoveStart();
  void DestroyThis();
};
