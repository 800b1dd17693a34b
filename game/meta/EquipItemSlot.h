#pragma once
// One equipment slot: the list's slots and the info panel's large slot. It draws the item's
// stars, icon, grade, level and count from the store each time; the only copy it keeps is the
// item it shows and the count last drawn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

// The star marks of a slot (also used by the reveal cards of the boxes).
class EquipItemStar : public tv::Component {
 public:
  std::vector<tv::Handle<tv::GameObject>> StarArray;  // hidden in the template

  // Shows stars 0 to (index - 1) mod 4 and hides the others: the info panel's large slot is drawn
  // again for every item pressed.
  void Refresh(int index);
};

class EquipItemSlot : public tv::Component {
 public:
  static constexpr int kGaugeMax = 5;

  tv::Handle<tv::Text> GradeText;
  tv::Handle<tv::Text> ItemLevelText;
  tv::Handle<tv::Image> ItemImage;
  tv::Handle<tv::Text> ItemCountText;
  tv::Handle<tv::Slider> ItemCountSlider;
  tv::Handle<tv::Image> BackImage;
  tv::Handle<EquipItemStar> StarSc;
  int m_type = 0;
  int m_index = 0;
  int m_data = 0;

  void OnRefresh(int type, int index);
  void NextRefresh();
  void OnClick();
  void SetFocus(bool active);
  void SetEquip();
};
