#pragma once
// The gold upgrade window: eight rows, each raising one of the hero's permanent stats by one
// level for gold. A press buys one level; holding buys level after level, faster after a while,
// until the press ends, the gold runs out or the row reaches its limit.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class StateUpgrade;

class GoldStateButton : public tv::Component {
 public:
  // Rows 2, 4 and 6 stop at this level.
  static constexpr std::int64_t kMaxLevel = 950;
  static constexpr int kRowCount = 8;

  tv::Handle<tv::Text> LevelText;
  tv::Handle<tv::Text> TitleText;
  tv::Handle<tv::Text> ContantsText;  // the value now and at the next level
  tv::Handle<tv::Text> PriceText;     // the price, or "MAX"
  tv::Handle<tv::Image> BuyBtn;       // the buy button's face
  tv::Handle<tv::GameObject> LockImage;
  tv::Handle<StateUpgrade> statewindow;
  bool BtnActive = false;  // true while a press is held
  int indexType = 0;       // the gold stat of the row
  bool MaxBtn = false;     // set once the row has shown MAX
  // The buy button the lock overlay covers: a locked row's button cannot be pressed.
  tv::Handle<tv::Button> BuyButton;

  void OnDisable() override { BtnActive = false; }

  void Init(int index);
  void OnRefresh(std::int64_t level, double Price);
  void SetButtonActive(bool isActive);
  void SetLock(bool isActive);
  // One purchase attempt.
  void UpGrade();
  // The start and the end of a press on the buy button.
  void OnClick();
  void OnExitClick();
};

class StateUpgrade : public tv::Component {
 public:
  std::vector<tv::Handle<GoldStateButton>> ButtonArray;  // array position = stat index
  float timer = 0.0f;  // seconds since the last periodic refresh

  void Awake() override;
  void OnEnable() override { WindowRefresh(); }
  void Update() override;

  void WindowRefresh();
};
