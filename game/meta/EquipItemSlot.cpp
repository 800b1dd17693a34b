/*
 * Draws an equipment slot with its stars, icon, grade and count, and passes clicks to the info
 * panel. OnRefresh stores the type and index and draws everything; NextRefresh then redraws the
 * level and count from those stored values, so it needs an earlier OnRefresh.
 */
#include "game/meta/EquipItemSlot.h"

#include "game/meta/EquipItemInfo.h"
#include "game/meta/ItemSlotLook.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/ImageManager.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

// Lights one to four stars in a cycle of four: index 1 gives one star, 4 gives four and 5 gives
// one again. Adding 4 before the second remainder keeps index 0 from going negative; it becomes 3,
// so four stars light.
void EquipItemStar::Refresh(int index) {
  const int last = ((index - 1) % 4 + 4) % 4;
  for (int star = 0; star < static_cast<int>(StarArray.size()); ++star)
    if (tv::GameObject* mark = StarArray[static_cast<size_t>(star)].Get()) mark->SetActive(star <= last);
}

void EquipItemSlot::OnRefresh(int type, int index) {
  m_type = type;
  m_index = index;
  if (EquipItemStar* stars = StarSc.Get()) stars->Refresh(index);
  if (tv::Image* icon = ItemImage.Get())
    if (ImageManager* images = ImageManager::current.Get()) icon->sprite = images->GetEquipImage(type, index);
  if (PlayDataManager* data = PlayDataManager::current.Get()) {
    const std::string letter = data->GetGradeLevel(index);
    if (tv::Text* grade = GradeText.Get()) {
      grade->text = letter;
      grade->color = data->GetGradeColor(index);
    }
    item_slot_look::SetGradeFrame(BackImage, letter);
  }
  NextRefresh();
}

void EquipItemSlot::NextRefresh() {
  const int count = PlayDataManager::GetEquipItem(m_type, m_index);
  const int level = PlayDataManager::GetEquipItemLevel(m_type, m_index);
  if (tv::Text* text = ItemLevelText.Get()) text->text = "Lv." + tv::text::FormatInt(level);
  m_data = count;
  // The gauge is measured against the fixed kGaugeMax, whatever the level.
  item_slot_look::DrawCount(ItemImage, ItemCountSlider, ItemCountText, count, kGaugeMax);
}

void EquipItemSlot::OnClick() {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::BUTTON1, 1.0f);
  EquipItemInfo* panel = EquipItemInfo::current.Get();
  if (!panel) return;
  panel->OnRefresh(m_type, m_index);
  panel->SetSelectSlot(this);
}

void EquipItemSlot::SetFocus(bool active) { item_slot_look::ShowChild(gameObject(), "Focus", active); }

// Turns the mark on and has no way to turn it off.
void EquipItemSlot::SetEquip() { item_slot_look::ShowChild(gameObject(), "EQICON", true); }
