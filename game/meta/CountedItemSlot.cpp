/*
 * Draws a skill or pet slot and opens the matching info panel when it is clicked. The base class
 * fixes the drawing order, and the two derived classes supply the count, level, artwork and panel.
 * All of them work from m_index, so OnRefresh must set it before anything else is drawn.
 */
#include "game/meta/CountedItemSlot.h"

#include "game/meta/ItemSlotLook.h"
#include "game/meta/PetList.h"
#include "game/meta/SkillList.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/ImageManager.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

void ClickSound() {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::BUTTON1, 1.0f);
}

}  // namespace

void CountedItemSlot::OnRefresh(int index) {
  m_index = index;
  DrawLook();
  // DrawLook has just filled in the grade text, and the frame is chosen from that text. Swapping
  // the two would frame the slot by its previous grade.
  if (const tv::Text* grade = GradeText.Get()) item_slot_look::SetGradeFrame(BackImage, grade->text);
  NextRefresh();
}

// Redraws the level and count without the artwork, for use after an upgrade. The level is passed
// as the gauge's goal, so 3 copies at level 5 count as 3 of 5.
void CountedItemSlot::NextRefresh() {
  const int count = Count();
  const int level = Level();
  if (tv::Text* text = ItemLevelText.Get()) text->text = "Lv." + tv::text::FormatInt(level);
  m_data = count;
  item_slot_look::DrawCount(ItemImage, ItemCountSlider, ItemCountText, count, level);
}

void CountedItemSlot::SetFocus(bool active) { item_slot_look::ShowChild(gameObject(), "Focus", active); }

void CountedItemSlot::SetEquip(bool active) { item_slot_look::ShowChild(gameObject(), "EQICON", active); }

int SkillItemSlot::Count() const { return PlayDataManager::GetSkillItem(m_index); }
int SkillItemSlot::Level() const { return PlayDataManager::GetSkillLvItem(m_index); }

void SkillItemSlot::DrawLook() {
  if (tv::Image* icon = ItemImage.Get())
    if (ImageManager* images = ImageManager::current.Get()) icon->sprite = images->GetSkillImage(m_index);
  if (PlayDataManager* data = PlayDataManager::current.Get()) data->GetSkillGradeTextSetting(m_index, GradeText.Get());
}

void SkillItemSlot::OnClick() {
  ClickSound();
  SkillItemInfo* panel = SkillItemInfo::current.Get();
  if (!panel) return;
  // The panel is filled before the slot is selected, here and in the pet version.
  panel->OnRefresh(m_index);
  panel->SetSelectSlot(this);
}

int PetItemSlot::Count() const { return PlayDataManager::GetPetItem(m_index); }
int PetItemSlot::Level() const { return PlayDataManager::GetPetLvItem(m_index); }

void PetItemSlot::DrawLook() {
  if (tv::Image* icon = ItemImage.Get())
    if (ImageManager* images = ImageManager::current.Get()) icon->sprite = images->GetPetImage(m_index);
  if (PlayDataManager* data = PlayDataManager::current.Get()) data->GetPetGradeTextSetting(m_index, GradeText.Get());
}

void PetItemSlot::OnClick() {
  ClickSound();
  PetItemInfo* panel = PetItemInfo::current.Get();
  if (!panel) return;
  panel->OnRefresh(m_index);
  panel->SetSelectSlot(this);
}
