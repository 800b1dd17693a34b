#pragma once
// The random-box window: blind draws of equipment, skills and pets for gems, one, ten or fifty
// at a time. A purchase pays the whole price, draws every item, grants them in one
// checksum-guarded batch and lays them out as reveal cards that turn up one after another. The
// VIP bar shows the buyer's draw level, which grows with the gems ever spent.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ShopWindow;

class RandomBoxEquipVIP : public tv::Component {
 public:
  tv::Handle<tv::Text> TitleText;
  tv::Handle<tv::Image> VIPBar;
  tv::Handle<tv::Text> CountBarText;

  void OnEnable() override { OnRefresh(); }
  void OnRefresh();
};

// What one box sells: the kind of item, the equipment type, the draws and the price per draw.
struct BoxOffer {
  enum class Kind { Equipment, Skill, Pet };
  Kind kind = Kind::Equipment;
  int equipType = 0;
  int draws = 1;
  int pricePerDraw = 50;
  int achievement = 6;
  int price() const { return draws * pricePerDraw; }
};

class RandomBoxWindow : public tv::Component {
 public:
  std::string ItemPrefab{"UI/EquipItemBox"};  // the card template's path
  tv::Handle<tv::GameObject> ListParTrans;
  tv::Handle<tv::GameObject> List50ParTrans;
  tv::Handle<tv::GameObject> ListWindow;
  tv::Handle<ShopWindow> ShopWin;
  tv::Handle<RandomBoxEquipVIP> vipslider;
  std::vector<tv::Handle<tv::GameObject>> RewardItemList;
  tv::Handle<tv::GameObject> CloseButton;
  bool OpenPass = false;

  // The offers behind the openers' box numbers (out-of-range numbers act as the first box).
  static BoxOffer EquipOffer(int box);
  static BoxOffer SkillOffer(int box);
  static BoxOffer PetOffer(int box);

  // Each reports whether the purchase went through (false: not enough gems, or refused).
  bool EquipItemOpen(int box) { return Buy(EquipOffer(box)); }
  bool SkillItemOpen(int box) { return Buy(SkillOffer(box)); }
  bool PetItemOpen(int box) { return Buy(PetOffer(box)); }
  // A reveal cut short by closing the shop ends with its page: it leaves every card it drew
  // shown and the close button back, so the reopened reveal has a way out.
  void OnDisable() override;
  void OpenFxPass();
  tv::Routine OpenLoop();
  void CloseBtn();

 private:
  bool Buy(const BoxOffer& offer);
  void DrawBatch(const BoxOffer& offer, tv::GameObject* parent);
};
