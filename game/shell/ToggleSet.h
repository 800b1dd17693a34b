#pragma once
// A tab strip: one page of its list is shown at a time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class ToggleSet : public tv::Component {
 public:
  std::vector<tv::Handle<tv::GameObject>> OpenWindowList;

  // Bound to the tab buttons: hides every page, then shows page `index`.
  void OnClick(int index);
};
