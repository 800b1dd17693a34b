#pragma once
// The loading overlay: a progress bar, its percentage, and a pulsing main line.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LoadingImage : public tv::Component {
 public:
  tv::Handle<tv::Text> MainText;
  tv::Handle<tv::GameObject> ReStartBtn;  // shown or hidden by the scene only
  tv::Handle<tv::Image> LoadingImageAmount;
  tv::Handle<tv::Text> LoadText;

  // `index` is kept for the callers' signature; it selects nothing.
  void LoadingActive(int index);
  void SetLoadingSlider(float val);
  void SetMainText(const std::string& txt);
  void OnRestartClick();
  void MsgPrint() {}

  void Update() override;
  void OnDisable() override;

 private:
  void RestartBtnActive();
};
