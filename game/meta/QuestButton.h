#pragma once
// The quest bar over the stage: the current quest's title and goal. While a quest is in
// progress a routine, started by name, tests its goal once a second and marks the quest done;
// a done quest turns the bar green and a press on the bar claims its reward, opens the
// completion window for 4 seconds and moves on to the next quest.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/meta/QuestTable.h"

class QuestComplateWindow;

class QuestButton : public tv::Component {
 public:
  static constexpr float kCloseSeconds = 4.0f;
  static constexpr float kPopupSeconds = 4.0f;
  static constexpr float kPollSeconds = 1.0f;

  // Set in the scene, except RewardMsgList.
  tv::Handle<QuestComplateWindow> questWindow;
  tv::Handle<tv::Text> TitleText;
  tv::Handle<tv::Text> QuestText;
  tv::Handle<tv::ParticleSystem> ComplateactiveFx;
  std::vector<tv::Handle<tv::GameObject>> RewardMsgList;  // hidden popups of the claims not yet released
  tv::Handle<tv::Slider> CloseSlider;

  // Puts back the pointer step of the quest in progress after a load of the scene.
  void Start() override;

  // Redraws the bar from the stored quest index and starts the routine of a quest in progress.
  void QuestInfoSetting();
  // The claim of a done quest.
  void OnClick();
  // Shows and releases the waiting popups and closes the completion window.
  void CloseClick();
  tv::Routine CloseLoop();

  // Starts the condition routine of that name; false (logged) when no routine has the name.
  bool StartQuestRoutine(const std::string& name);

 private:
  tv::Routine GoalLoop(const quest_table::QuestRow& row);
  tv::Routine KillLoop(int target);
  // Moves the index on by one; a refusal of the guard is logged once per routine and retried at
  // the routine's next test.
  bool Advance(bool& refusalLogged);
  void SetColors(tv::Color color);
  // Hides the bar for good, releasing a claim whose countdown the hiding would stop.
  void HideBar();
  void GrantAndShow(const quest_table::Grant& grant, bool show);
};
