#pragma once
// The costume panel (the equipment screen's fourth tab): nine cards, one per costume. A costume
// is bought once with gems, then levelled with clover without a highest level (its level is the
// percentage of clover it states), and worn: wearing rebuilds the hero's model.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class CostumeBtn : public tv::Component {
 public:
  tv::Handle<tv::Text> TitleText;
  tv::Handle<tv::Text> ContantsText;
  tv::Handle<tv::Text> BuyPriceText;
  tv::Handle<tv::Text> UpgradePriceText;
  tv::Handle<tv::Button> BuyBtn;
  tv::Handle<tv::GameObject> UpGradeBtn;  // the level-up group, shown once the costume is owned
  tv::Handle<tv::Image> UpGradeBtnActive;
  tv::Handle<tv::Button> EquipBtn;
  int BtnIndex = -1;
  bool BtnActive = false;  // the level-up button is held

  void OnDisable() override { BtnActive = false; }

  void OnRefresh(int index);
  void UpBtnPriceRefresh();
  void BuySkinClick();
  void OnLevelClick();
  void OnLevelExitClick() { BtnActive = false; }
  void SkinLevelUp();
  void OnEquipClick();
  void SetEquipBtnActive(bool active);

  // Buy prices in gems: 0 for costume 0, 500 for 1 and 2, 1,000 for 3 to 8, 999,999 otherwise.
  static int SkinPrice(int index);
  // L x L x 100 clover for the level after L.
  static double SkinUpgradePrice(int level);
  // Costume names come from the message table on the cards; this one has none of its own.
  static std::string SkinName(int /*index*/) { return std::string(); }
};

class CostumeManager : public tv::Component {
 public:
  static constexpr int kCostumeCount = 9;
  static inline tv::Current<CostumeManager> current;

  std::vector<tv::Handle<CostumeBtn>> costumArray;  // entry i: the card of costume i
  float RefreshTimer = 0.0f;

  void Awake() override { current.Claim(this, "Not Single CostumeManager"); }
  void OnEnable() override;
  void Update() override;

  // Wears costume `index`: refused (logged) outside 0..8 and for a costume not owned.
  void OnEquipClick(int index);
  void AllPriceRefresh();

 private:
  CostumeBtn* Card(int index) const;
};
