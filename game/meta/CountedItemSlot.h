#pragma once
// The slot of the skill and pet lists (and of their panels' large slot). Unlike an equipment
// slot it has no stars, and its gauge counts toward the next upgrade: the spare copies out of
// the level, since an upgrade at level L spends L copies.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class CountedItemSlot : public tv::Component {
 public:
  tv::Handle<tv::Text> GradeText;
  tv::Handle<tv::Text> ItemLevelText;
  tv::Handle<tv::Image> ItemImage;
  tv::Handle<tv::Text> ItemCountText;
  tv::Handle<tv::Slider> ItemCountSlider;
  tv::Handle<tv::Image> BackImage;
  int m_index = 0;
  int m_data = 0;

  void OnRefresh(int index);
  void NextRefresh();
  void SetFocus(bool active);
  void SetEquip(bool active);
  virtual void OnClick() = 0;

 protected:
  virtual int Count() const = 0;
  virtual int Level() const = 0;
  // The icon and the grade letter with its colour.
  virtual void DrawLook() = 0;
};

class SkillItemSlot : public CountedItemSlot {
 public:
  void OnClick() override;

 protected:
  int Count() const override;
  int Level() const override;
  void DrawLook() override;
};

class PetItemSlot : public CountedItemSlot {
 public:
  void OnClick() override;

 protected:
  int Count() const override;
  int Level() const override;
  void DrawLook() override;
};
