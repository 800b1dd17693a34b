/*
 * Keeps the pad's slot buttons in step with the stored equipment, and handles both the equip mode
 * and automatic casting. A chosen skill enters through OnEquipFirstClick, which opens change mode;
 * the tapped button answers with OnChangeClick, which works out the new slots, stores them and
 * returns the pad to play. Independently, the AutoSkill coroutine taps the buttons in turn while
 * IsSkillAuto is set.
 */
#include "game/battle/SkillPadGroup.h"

#include "base/Log.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

// With slots {5, 7, -1, 2} and skill 7 chosen, tapping slot 1 gives {5, -1, -1, 2}, slot 0 gives
// {7, 5, -1, 2}, and slot 2 gives {5, -1, 7, 2}. A tapped index out of range returns the slots
// unchanged.
std::vector<int> SlotsAfterEquip(std::vector<int> slots, int chosen, int tapped) {
  if (tapped < 0 || tapped >= static_cast<int>(slots.size())) return slots;
  int holder = -1;
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    if (slots[static_cast<size_t>(i)] == chosen) {
      holder = i;
      break;
    }
  }
  const auto k = static_cast<size_t>(tapped);
  if (holder == tapped) {
    slots[k] = -1;
  } else if (holder >= 0) {
    slots[static_cast<size_t>(holder)] = slots[k];
    slots[k] = chosen;
  } else {
    slots[k] = chosen;
  }
  return slots;
}

void SkillPadGroup::Awake() { current.Claim(this, "Not Single SkillPadGroup"); }

void SkillPadGroup::Start() {
  // The buttons report this number back in OnChangeClick, so it must match the index of the stored
  // slot.
  for (size_t i = 0; i < SkillSlot.size(); ++i)
    if (SkillButton* slot = SkillSlot[i].Get()) slot->slotNum = static_cast<int>(i);
  OnEquipClose();
  // This is a toggle: IsSkillAuto is false by default, so the call switches auto-skill on.
  AutoBtnClick();
}

void SkillPadGroup::OnRefresh(bool _IsChanging) {
  for (size_t i = 0; i < SkillSlot.size(); ++i)
    if (SkillButton* slot = SkillSlot[i].Get())
      slot->InitSkill(PlayDataManager::GetEquipSkill(static_cast<int>(i)), _IsChanging);
}

void SkillPadGroup::MovePadUnder(size_t place) {
  tv::GameObject* pad = MoveSkillSet.Get();
  tv::GameObject* parent = place < PlayPar.size() ? PlayPar[place].Get() : nullptr;
  if (pad && parent) pad->SetParent(parent, false);
}

void SkillPadGroup::OnEquipOpen() {
  MovePadUnder(1);
  if (PlayPar.size() > 1)
    if (tv::GameObject* layer = PlayPar[1].Get()) layer->SetActive(true);
  OnRefresh(true);
}

void SkillPadGroup::OnEquipClose() {
  MovePadUnder(0);
  if (PlayPar.size() > 1)
    if (tv::GameObject* layer = PlayPar[1].Get()) layer->SetActive(false);
  OnRefresh(false);
}

void SkillPadGroup::OnEquipFirstClick(int Skillindex) {
  currentSkillIndex = Skillindex;
  OnEquipOpen();
}

void SkillPadGroup::OnChangeClick(int slotNum) {
  if (slotNum < 0 || slotNum >= kSlotCount) {
    tv::Log::Error("SkillPadGroup: no pad slot " + tv::text::FormatInt(slotNum));
    return;
  }
  std::vector<int> slots;
  for (int i = 0; i < kSlotCount; ++i) slots.push_back(PlayDataManager::GetEquipSkill(i));
  const std::vector<int> after = SlotsAfterEquip(slots, currentSkillIndex, slotNum);
  // Only slots that differ are written: a swap stores two, equipping a skill not yet on the pad
  // stores one.
  for (int i = 0; i < kSlotCount; ++i)
    if (after[static_cast<size_t>(i)] != slots[static_cast<size_t>(i)])
      PlayDataManager::SetEquipSkill(i, after[static_cast<size_t>(i)]);
  // Closing re-reads the stored slots into the buttons, so it has to follow the writes.
  OnEquipClose();
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::BUTTON1, 1.0f);
}

void SkillPadGroup::AutoBtnClick() {
  if (IsSkillAuto) {
    IsSkillAuto = false;
    // Clearing the flag alone would not do: switching off and on again within one wait would leave
    // the old loop running beside the new one.
    StopCoroutine(kAutoRoutine);
    if (tv::ParticleSystem* fx = autoparticle.Get()) fx->Stop();
  } else {
    IsSkillAuto = true;
    StartCoroutine(std::string(kAutoRoutine), AutoSkill());
    if (tv::ParticleSystem* fx = autoparticle.Get()) fx->Play();
  }
}

void SkillPadGroup::AutoStop() {
  IsSkillAuto = false;
  StopCoroutine(kAutoRoutine);
  if (tv::ParticleSystem* fx = autoparticle.Get()) fx->Stop();
}

void SkillPadGroup::AutoSkillClick(int index) {
  if (index < 0 || index >= static_cast<int>(SkillSlot.size())) return;
  if (SkillButton* slot = SkillSlot[static_cast<size_t>(index)].Get()) slot->AutoSkillClick();
}

tv::Routine SkillPadGroup::AutoSkill() {
  int index = 0;
  while (IsSkillAuto) {
    // The wait comes first, so slot 0 is tapped one interval after switching on. The turn moves on
    // even when the tapped slot could not cast.
    co_await tv::WaitForSeconds{kAutoInterval};
    AutoSkillClick(index);
    index = index >= kSlotCount - 1 ? 0 : index + 1;
  }
}
