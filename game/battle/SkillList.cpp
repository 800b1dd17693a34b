/*
 * Marks which listed skills sit on the pad and hands the detail panel's skill to the pad for
 * equipping. Once a tapped slot has stored the choice, SkillButton calls OnRefresh through the
 * panel's itemlist, which recomputes the marks and closes the panel.
 */
#include "game/battle/SkillList.h"

#include "engine/core/GameObject.h"
#include "base/Log.h"
#include "game/battle/SkillPadGroup.h"
#include "game/state/PlayDataManager.h"

void SkillList::OnRefresh() {
  // Starting from all false removes the mark of a skill that was taken off, and fits Equipped to
  // the length of SlotSkills.
  Equipped.assign(SlotSkills.size(), false);
  for (size_t i = 0; i < SlotSkills.size(); ++i)
    for (int slot = 0; slot < SkillPadGroup::kSlotCount; ++slot)
      if (PlayDataManager::GetEquipSkill(slot) == SlotSkills[i]) Equipped[i] = true;
  if (SkillItemInfo* panel = SkillItemInfo::current.Get()) panel->Close();
}

void SkillItemInfo::Awake() { current.Claim(this, "Not Single SkillItemInfo"); }

void SkillItemInfo::OnEquipClick() {
  SkillPadGroup* pad = SkillPadGroup::current.Get();
  if (!pad) {
    tv::Log::Warning("SkillItemInfo: no skill pad to equip on");
    return;
  }
  pad->OnEquipFirstClick(SkillIndex);
}

void SkillItemInfo::Close() { gameObject().SetActive(false); }
