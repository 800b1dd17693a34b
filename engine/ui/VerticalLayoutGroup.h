#pragma once
// Stacks the shown children that have a RectTransform from the top down, centred
// horizontally, and (with fitHeight) makes its own height fit them. The layout is redone at
// the end of every frame, and at once by Rebuild().
#include "engine/core/Component.h"

namespace tv {

class VerticalLayoutGroup : public Component {
 public:
  float spacing = 0.0f;
  float paddingTop = 0.0f;
  float paddingBottom = 0.0f;
  bool fitHeight = true;

  void Awake() override;
  void Rebuild();
};

}  // namespace tv
