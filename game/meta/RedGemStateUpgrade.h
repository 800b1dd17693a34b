#pragma once
// The red-gem upgrade window: six rows, each raising one of the hero's permanent stats by one
// level for red gems. Presses and holds work as in the gold window; no row has a limit or a lock.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class HeroWindow;
class RedGemStateUpgrade;

class RedGemStateButton : public tv::Component {
 public:
  static constexpr int kRowCount = 6;

  tv::Handle<tv::Text> LevelText;
  tv::Handle<tv::Text> TitleText;
  tv::Handle<tv::Text> ContantsText;
  tv::Handle<tv::Text> PriceText;
  tv::Handle<tv::Image> BuyBtn;
  tv::Handle<tv::GameObject> LockImage;
  bool BtnActive = false;
  int indexType = 0;  // the red-gem stat of the row
  tv::Handle<RedGemStateUpgrade> herowindow;

  void OnDisable() override { BtnActive = false; }

  void Init(int index);
  void OnRefresh(std::int64_t level, double Price);
  void SetButtonActive(bool isActive);
  void SetLock(bool isActive);
  void UpGrade();
  void OnClick();
  void OnExitClick();
};

class RedGemStateUpgrade : public tv::Component {
 public:
  std::vector<tv::Handle<RedGemStateButton>> ButtonArray;  // array position = stat index
  tv::Handle<HeroWindow> herowindow;  // the header that shows the red-gem count
  float timer = 0.0f;

  void Awake() override;
  void OnEnable() override { WindowRefresh(); }
  void Update() override;

  void WindowRefresh();
};
