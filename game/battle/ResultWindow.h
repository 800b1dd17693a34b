#pragma once
// The stage result window: grants what a beaten normal boss, field dungeon or soul-tower boss
// earns, lists the grants as reward slots, and closes itself after a 4-second bar, releasing one
// reward toast per grant as it closes. A soul-tower clear hands over to the roulette instead;
// the field dungeon's sweep lists its rewards here too.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Slider.h"
#include "game/battle/StageType.h"

class ClearRewardSlot;
class Roulette;

class ResultWindow : public tv::Component {
 public:
  static constexpr float kCloseSeconds = 4.0f;
  static constexpr int kNormalExp = 10;

  static inline tv::Current<ResultWindow> current;

  std::vector<tv::Handle<tv::GameObject>> RewardMsgList;  // hidden reward toasts, shown at the close
  // Set in the scene.
  tv::Handle<Roulette> rouletteWindow;
  tv::Handle<tv::GameObject> WindowObject;
  tv::Handle<tv::Slider> CloseSlider;
  tv::Handle<tv::GameObject> ResultSlotItem;
  std::string ResultSlotItemPrefab;  // template path of one slot (carries ClearRewardSlot)

  void Awake() override;

  // The result of a finished stage of `ClearType` (NORMAL, FLOW or SOUL).
  void ResultOpen(STAGETYPE ClearType);
  // Grants field dungeon `currentStagelevel`'s rewards, five times over with `xfive`.
  void FlowResult(int currentStagelevel, bool xfive);
  // Opens the roulette for the soul-tower level just beaten.
  void SoulDunResult(int currentstage);
  // Destroys every reward slot.
  void ClearResult();
  // A new slot under ResultSlotItem; nullptr (logged) when none can be made.
  ClearRewardSlot* AddReward();
  // The close button: stops a running countdown, hides the window and releases the toasts.
  void CloseClick();

  // The 4-second countdown that shows the window and closes it. A new countdown replaces a
  // running one, so an older bar never closes a newer result early.
  tv::Routine CloseLoop();

 private:
  void StartCloseLoop();
  void CloseWindow();
  void ListReward(int kind, double amount);
};
