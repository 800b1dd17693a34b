#pragma once
// The bottom menu: which menu buttons are shown follows the main quest's progress; the fold
// button swaps the menu for the option buttons.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"

class LockMainBtnImage;

class BottomBtn : public tv::Component {
 public:
  static inline tv::Current<BottomBtn> current;

  std::vector<tv::Handle<tv::GameObject>> OpenWindowList;  // menu buttons in unlock order (10+)
  tv::Handle<LockMainBtnImage> lockbtn;                     // may be absent
  tv::Handle<tv::GameObject> UserNameWindow;
  std::vector<tv::Handle<tv::GameObject>> OptionBtn;
  bool IsActive = false;

  // What a quest index unlocks: the count of menu entries shown past the first, the
  // indicator's step (-1 once it is removed), and whether the nickname is asked for.
  struct Unlocks {
    int count;
    int indicatorStep;
    bool entryNine;
    bool nicknameCheck;
  };
  static Unlocks UnlocksFor(int questId);

  void Awake() override;
  void CalcLevel();
  void OnClick();
};
