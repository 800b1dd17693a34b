#pragma once
// The reward slot: one icon and one short text, wherever a reward or an item is shown.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ClearRewardSlot : public tv::Component {
 public:
  tv::Handle<tv::Text> PriceText;
  tv::Handle<tv::Image> RewardImage;

  // `index` is a ResourceKind (0 gem .. 11 duel ticket); the text is "x" + the big-number text.
  void OnMoneySetting(int index, double data);
  void OnEquipItemSetting(int type, int index);
  void OnSkillSetting(int index);
  void OnPetSetting(int index);
  void OnRefresh(std::shared_ptr<const tv::Sprite> image, const std::string& text);
  std::shared_ptr<const tv::Sprite> GetImage() const;
  std::string GetText() const;
  // From now on this slot draws into the other slot's widgets.
  void CopyData(const ClearRewardSlot& other);

 private:
  void SetIcon(std::shared_ptr<const tv::Sprite> sprite);
};
