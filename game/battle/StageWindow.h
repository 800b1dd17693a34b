#pragma once
// The stage chapter window: one tab of 100 normal stages in ten blocks of ten. It shows which
// blocks are passed, which is in progress and which are out of reach, and moves play into a
// passed block (or forward to the highest stage reached) by rewriting the saved stage and
// loading the battle scene again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class StageSelectBtn : public tv::Component {
 public:
  static constexpr int kLocked = 0;
  static constexpr int kInProgress = 1;
  static constexpr int kPassed = 2;

  // Set in the scene.
  tv::Handle<tv::Text> ProgressText;
  tv::Handle<tv::Text> StageText;
  tv::Handle<tv::GameObject> MoveBtn;
  tv::Handle<tv::GameObject> RewardCheck;
  int SettingStage = 0;

  // `type`: 0 locked, 1 in progress, 2 passed.
  void OnRefresh(int index, int type);
  void Prosgressing();
  void SetMoveBtn(bool Isactive);
  // Moves play into this block and reloads the battle scene.
  void OnClick();
};

class StageWindow : public tv::Component {
 public:
  static constexpr int kStagesPerTab = 100;
  static constexpr int kStagesPerBlock = 10;

  std::vector<tv::Handle<StageSelectBtn>> StageBtn;  // set in the scene; ten

  void OnEnable() override;
  void StageTapClick(int index);
};
