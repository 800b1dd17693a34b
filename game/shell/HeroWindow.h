/*
 * Refreshes on every enabling; a change while the window stays open needs a further call to
 * WindowRefresh.
 */
#pragma once
// The hero window's red-gem count.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class HeroWindow : public tv::Component {
 public:
  tv::Handle<tv::Text> RedGemText;

  void OnEnable() override { WindowRefresh(); }
  void WindowRefresh();
};
