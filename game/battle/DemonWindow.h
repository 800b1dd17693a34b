#pragma once
// The demon hunt window: the best score, and the start button that spends one devil ticket.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class DemonWindow : public tv::Component {
 public:
  // Set in the scene.
  tv::Handle<tv::Text> BestScoreText;
  tv::Handle<tv::Text> TicketText;
  tv::Handle<tv::Button> StartButton;

  void OnEnable() override { OnRefreshInfo(); }

  void OnRefreshInfo();
  void OnStartClick();
};

// The demon hunt's result: counts the score up, grants red gems from it once per window life
// (score / 10,000 + 100), records a new best score, and reloads the battle scene from its button.
class DemonResultWindow : public tv::Component {
 public:
  // Set in the scene.
  tv::Handle<tv::Text> HighScoreText;
  tv::Handle<tv::Text> CurrentScore;
  tv::Handle<tv::Text> RedGemRewardText;
  bool fist = false;  // this window's reward was granted

  void OnEnable() override;
  void OnClick();

  static double RedGemsFor(double score) { return score / 10000.0 + 100.0; }

 private:
  tv::Routine DemonScoreLoop();
};
