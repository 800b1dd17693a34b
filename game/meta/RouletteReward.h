#pragma once
// One segment of the roulette wheel: the icon and grade letter of the item it holds.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class RouletteReward : public tv::Component {
 public:
  tv::Handle<tv::Image> IconSprite;
  tv::Handle<tv::Text> RewardText;
  int RewardIndex = 0;  // its segment number, set when the wheel is created

  // Equipment of type 0..2: its icon and its grade letter in the grade colour.
  void SetEquip(int type, int data);
  void SetSkill(int data);
  void SetPet(int data);
  int GetIndex() const { return RewardIndex; }
  void SetOnRefresh(int index) { RewardIndex = index; }
  // A segment drawn by hand: icon, caption and caption colour.
  void SetImage(std::shared_ptr<const tv::Sprite> sprite, const std::string& name, tv::Color colour);
};
