#pragma once
// The soul tower window: one tab per step, step n open from hero level 25 (n - 1); the enter
// button starts the chosen step's boss fight for 5 energy.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class StageTab : public tv::Component {
 public:
  // Set in the scene.
  tv::Handle<tv::Text> StageText;
  tv::Handle<tv::Text> LockText;
  tv::Handle<tv::GameObject> SelectActiveUI;
  tv::Handle<tv::Button> ClickBtn;

  void OnRefresh(int stage, bool Btnlock);
  void BtnLock(bool BtnLock);
  void SelectActive(bool isActive);
};

class DungeonWindow : public tv::Component {
 public:
  static constexpr int kEnterEnergy = 5;
  static constexpr int kLevelsPerStep = 25;

  std::vector<tv::Handle<StageTab>> TabList;  // filled from ParTrans's children when alive
  // Set in the scene.
  tv::Handle<tv::GameObject> ParTrans;
  std::array<tv::Handle<tv::Button>, 1> Buybtnlist;
  std::array<tv::Handle<tv::Text>, 1> Starttext;
  int CurrentSelectIndex = 0;

  void Awake() override;
  void OnEnable() override;

  void OnRefresh();
  void OnClick(int index);
  void RefreshBtnInfo();
  // Enters the soul tower at the selected step; only button 0 does so.
  void OnStartClick(int index);

  // Whether the step at tab position `index` is open at hero level `level`.
  static bool StepOpen(int index, int level) { return level >= kLevelsPerStep * index; }
};
