#pragma once
// The achievement window: thirteen lifetime counters, each paying 25 gems for every full step.
// A row shows the progress since the last claimed step; a press claims one step, and holding
// the press claims again and again (claiming nothing once no step is left) until it ends.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class AchievementsWindow;

class AchievementsBtn : public tv::Component {
 public:
  static constexpr int kRowCount = 13;
  static constexpr int kGemsPerStep = 25;

  tv::Handle<tv::Text> TitleText;
  tv::Handle<tv::Text> PriceText;   // progress "/" step
  tv::Handle<tv::Image> SliderBar;  // the progress bar, by its fill
  tv::Handle<tv::Image> BuyBtn;     // the claim button's face
  tv::Handle<AchievementsWindow> statewindow;
  bool BtnActive = false;
  int indexType = 0;  // the achievement of the row

  void OnDisable() override { BtnActive = false; }

  void Init(int index);
  void OnRefresh();
  void SetButtonActive(bool isActive);
  // One claim.
  void UpGrade();
  void OnClick();
  void OnExitClick();

  // The counter's growth since the last claimed step.
  long long Progress() const;
};

class AchievementsWindow : public tv::Component {
 public:
  std::vector<tv::Handle<AchievementsBtn>> ButtonArray;  // array position = achievement
  float timer = 0.0f;

  void Awake() override;
  void OnEnable() override { WindowRefresh(); }
  void Update() override;

  void WindowRefresh();
};
