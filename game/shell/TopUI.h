#pragma once
// The top bar: gold, clover and gem counts, hero level, nickname, stage ranking, the
// experience bar and the hero's hit points.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class TopUI : public tv::Component {
 public:
  static inline tv::Current<TopUI> current;

  tv::Handle<tv::Text> GoldText, CloverText, GemText, LevelText, IDText, RankingText;
  tv::Handle<tv::Image> ExpSlider;
  tv::Handle<tv::Slider> HpSlider;
  tv::Handle<tv::Text> ExpText, HpText;

  void Awake() override;

  void OnRefresh();
  void GemRefresh();
  void ExpRefresh();
  void OnPlayerHp(double hp, double Maxhp);

  // "[POLLIK]", "[2nd]", "[12th]", "[2위]": the ranking label for place `ranking`.
  static std::string RankingLabel(int ranking);
};
