#pragma once
// The closed formulas by which equipment, skills and pets add to the hero's stats, the stat
// names and prints the item screens show, and the random-box draws. There are no item tables:
// an item's whole effect follows from its type, index and level.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "game/state/ItemData.h"

class GameDataManager : public tv::Component {
 public:
  static inline tv::Current<GameDataManager> current;

  // Template path of a floating damage number, and the canvas it is made under (set in the scene).
  std::string DamageMsg;
  tv::Handle<tv::GameObject> CanvasTrans;

  void Awake() override;

  // One equipment item's worn effect (IsEquip) or owned effect added to `data`.
  void HaveEquipData(EquipItemData& data, int type, int index, int level, bool IsEquip) const;
  // One owned skill's passive effect added to `data`; `skilldata` gets the skill's cast parameters.
  void HaveEquipSKillData(EquipItemData& data, SkillUsingData& skilldata, int index, int level) const;
  // One owned pet's passive effect added to `data`.
  void HaveEquipPetData(EquipItemData& data, int index, int level) const;
  // The sum over everything the player owns and wears (reads the store afresh).
  EquipItemData HaveEquipDataAll() const;

  std::string PowerTypeName(POWERTYPE type) const;
  EquipItemDataPrint EquipDataPrint(const EquipItemData& data) const;
  double GetEquipItemUpgradePrice(int level) const;
  int CalcStar(int data) const;

  // Makes a damage number from `DamageMsg` under `CanvasTrans` and hands it the five values
  // through DamageText::OnDamageText (game/battle/DamageText.h).
  void CreateDamageText(double damage, tv::GameObject* trans, float UpIndex, DMAGE_TEXT_TYPE CriType,
                        bool Small);

  // Random boxes: each draw returns an index and changes nothing; two random numbers per draw.
  int GradeEquipItem() const;  // box tier 0..4 from the gems ever spent
  int EquipItemOpen() const;   // equipment index 1..24
  int SkillItemOpen() const;   // skill index 0..19
  int PetItemOpen() const;     // pet index 0..27
  int GetGradeState() const;       // pick inside an equipment band, 1..4
  int GetGradeStateZero() const;   // pick inside a skill or pet band, 0..3
};

// The formulas without a scene: the same results as the members above, for code and tests that
// have no GameDataManager alive.
namespace EquipRules {
// Grade factor of an equipment index.
double GradeFactor(int index);
void AddEquipEffect(EquipItemData& data, int type, int index, int level, bool IsEquip);
void AddSkillEffect(EquipItemData& data, SkillUsingData& skilldata, int index, int level);
void AddPetEffect(EquipItemData& data, int index, int level);
int CalcStar(int data);
}  // namespace EquipRules
