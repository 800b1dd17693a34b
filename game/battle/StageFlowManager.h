#pragma once
// The field dungeon window: one slot per dungeon, ten to a page. It enters the selected dungeon
// for 3 energy, or sweeps a cleared one with dungeon passes and energy and grants its reward at
// once (once, or five times over). It owns the field dungeons' reward table.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ClearRewardSlot;

class StageFlowSlot : public tv::Component {
 public:
  // Set in the scene.
  tv::Handle<tv::Text> StageText;
  tv::Handle<tv::GameObject> ActiveImage;
  tv::Handle<tv::GameObject> LockImage;
  tv::Handle<tv::GameObject> FocuseImage;
  tv::Handle<tv::Image> RewardImage;
  int stageIndex = 0;

  // Index and label ("page-position": index 27 reads "2-7").
  void StageSetting(int index);
  // The lock look; an open slot shows its special reward's icon.
  void StageLock(bool Close);
  void OnClick();
  void FocuseClose(bool active);
};

class StageFlowManager : public tv::Component {
 public:
  static constexpr int kRewardKinds = 7;  // ResourceKind 0 gem .. 6 soul stone
  static constexpr int kSlotsPerPage = 10;
  static constexpr int kEnterEnergy = 3;
  static constexpr int kSweepEnergy = 3;
  static constexpr int kFiveSweepEnergy = 15;
  static constexpr int kFiveSweepPasses = 5;
  static constexpr float kLimitSeconds = 180.0f;

  static inline tv::Current<StageFlowManager> current;

  // Set in the scene.
  std::vector<tv::Handle<StageFlowSlot>> slotlist;
  std::array<tv::Handle<tv::Button>, 3> Buybtnlist;  // enter, single sweep, five-fold sweep
  std::array<tv::Handle<tv::Text>, 3> Starttext;
  int CurrentSelectIndex = 0;
  std::vector<tv::Handle<ClearRewardSlot>> RewardSlotArray;
  std::vector<tv::Handle<tv::GameObject>> StageList;  // the pages
  std::array<tv::Handle<tv::GameObject>, 2> ArrowBtn;  // next, previous
  int CurrentStageIndex = 0;

  void Awake() override;
  void OnEnable() override;

  // Selects the next dungeon to clear and shows its page.
  void SettingRefresh();
  // The rewards of dungeon `StageIndex` by ResourceKind: gold and clover 1000 (s + 1), and
  // 100 (s / 4 + 1) of the special kind s mod 4 + 3. A fresh array on every call.
  static std::array<double, kRewardKinds> RewardInfo(int StageIndex);
  void StageClick(int index);
  void RewardSetting(int StageIndex);
  void RefreshBtnInfo(int curindex);
  // 0 enter, 1 single sweep, 2 five-fold sweep.
  void EnergyStartClick(int index);
  void OnStartClick();
  void StageMove(bool Next);
  void SetStageList(int index);
  void LockSetting();

 private:
  bool Enter();
  bool Sweep(int passes, int energy, bool xfive);
  int PageCount() const { return static_cast<int>(StageList.size()); }
  int ClampedPage(int page) const;
};
