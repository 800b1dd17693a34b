/*
 * Runs the pet screen: the list marks equipped pets, PetItemInfo shows and upgrades the pet last
 * chosen, and PetEquipList assigns pets to the three slots. The panel keeps the chosen index;
 * OnEquip opens the equip window, and a press on a slot there goes through OnEqipSlotClick to
 * OnEquipClick, which writes PlayDataManager, calls PetSpawn and closes the window. Counts, levels
 * and equipped pets live in PlayDataManager, so a change there is followed by a redraw.
 */
#include "game/meta/PetList.h"

#include <string>

#include "base/Log.h"
#include "game/battle/PetManager.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/RowLook.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/GameDataManager.h"
#include "game/state/ImageManager.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

using row_look::SetText;

namespace {

constexpr int kPetGroup = 6;
constexpr int kPetAchievement = 9;
constexpr int kDamageMsg = 580;
constexpr int kFirstLockLevel = 60;
constexpr int kSecondLockLevel = 99;

void Sound(SOUNDNAME name) {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(name, 1.0f);
}

}  // namespace

int PetList::EntryCount() const { return PlayDataManager::PetMaxCount; }

// Empty slots are left out, so positions in the result are not slot numbers: slots 4, -1, 2 give
// 4, 2.
std::vector<int> PetList::EquippedEntries() const {
  std::vector<int> equipped;
  for (int slot = 0; slot < PetEquipList::kSlotCount; ++slot)
    if (const int pet = PlayDataManager::GetEquipPet(slot); pet != -1) equipped.push_back(pet);
  return equipped;
}

void PetList::OnRefresh() {
  Refresh();
  if (PetItemInfo* panel = PetItemInfo::current.Get())
    if (tv::GameObject* window = panel->PrintWindow.Get()) window->SetActive(false);
}

void PetEquipList::Start() {
  OnEquipImageRefresh();
  if (PetManager* pets = PetManager::current.Get()) pets->PetSpawn();
}

void PetEquipList::PetEquipWindowOpen() {
  OnEquipImageRefresh();
  if (tv::GameObject* window = PetEquipWindow.Get()) window->SetActive(true);
}

void PetEquipList::OnEquipImageRefresh() {
  ImageManager* images = ImageManager::current.Get();
  if (!images) return;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Fetched before the inner loop, where the name images stands for a picture list and hides the
    // image manager.
    const ImageManager::SpriteRef icon = images->GetPetImage(PlayDataManager::GetEquipPet(slot));
    for (const auto* images : {&MainPetSlot, &EquipPetSlot})
      if (slot < static_cast<int>(images->size()))
        if (tv::Image* image = (*images)[static_cast<size_t>(slot)].Get()) image->sprite = icon;
  }
}

void PetEquipList::OnEquipClick(int slot, int index) {
  if (slot < 0 || slot >= kSlotCount) {
    tv::Log::Warning("PetEquipList: pet slot " + tv::text::FormatInt(slot) + " is outside 0..2");
    return;
  }
  // Finds the slot that already holds this pet. The branches below keep a pet in one slot at most,
  // so the first match is enough.
  int holder = -1;
  for (int j = 0; j < kSlotCount; ++j)
    if (PlayDataManager::GetEquipPet(j) == index) {
      holder = j;
      break;
    }
  if (holder == slot) {
    PlayDataManager::SetEquipPet(slot, -1);
  } else if (holder >= 0) {
    // The holder takes the target's old pet before that is overwritten. With slots 4, 7, -1,
    // placing pet 7 in slot 0 gives 7, 4, -1; placing it in slot 2 gives 4, -1, 7.
    PlayDataManager::SetEquipPet(holder, PlayDataManager::GetEquipPet(slot));
    PlayDataManager::SetEquipPet(slot, index);
  } else {
    PlayDataManager::SetEquipPet(slot, index);
  }
  OnEquipImageRefresh();
  if (PetManager* pets = PetManager::current.Get()) pets->PetSpawn();
  if (tv::GameObject* window = PetEquipWindow.Get()) window->SetActive(false);
  Sound(SOUNDNAME::BUTTON1);
}

void PetItemInfo::Awake() {
  current.Claim(this, "Not Single PetItemInfo");
  RevampRefresh();
}

// Fills the panel for one pet and opens it last. The option buttons and the large slot are drawn
// before the managers are looked up; without the data or rules object the texts stay as they were
// and the window is not opened.
void PetItemInfo::OnRefresh(int index) {
  currentItemIndex = index;
  const int count = PlayDataManager::GetPetItem(index);
  if (tv::GameObject* options = OptionBtn.Get()) options->SetActive(count >= 0);
  const int level = PlayDataManager::GetPetLvItem(index);
  if (PetItemSlot* slot = ItemSlot.Get()) slot->OnRefresh(index);

  PlayDataManager* data = PlayDataManager::current.Get();
  GameDataManager* rules = GameDataManager::current.Get();
  if (!data || !rules) {
    tv::Log::Error("PetItemInfo: no PlayDataManager or GameDataManager to show the pet");
    return;
  }
  EquipItemData owned;
  rules->HaveEquipPetData(owned, index, level);
  SetText(EquipStateText, (LanguageMgr::current ? LanguageMgr::current->GetMsg(kDamageMsg) : std::string()) + "\n");
  SetText(EquipStateNumText, row_look::Hundredfold(data->GetPetDamagePer(index)) + "%\n");
  const EquipItemDataPrint print = rules->EquipDataPrint(owned);
  SetText(BaseStateText, print.Main);
  SetText(BaseStateNumText, print.Data);

  const double price = rules->GetEquipItemUpgradePrice(level);
  SetText(RevampPriceText, "x" + data->fDoubleToStringNumber(price));
  // The same two conditions that OnUpgradeClick tests again: at least as many copies as the level,
  // and enough points.
  if (tv::Button* upgrade = RevampBtn.Get())
    upgrade->interactable = count >= level && price <= PlayDataManager::GetPetPoint();
  RevampRefresh();
  if (tv::GameObject* window = PrintWindow.Get()) window->SetActive(true);
}

// An upgrade from level 3 needs 3 copies and the price for level 3. Every condition, the checksum
// guard included, is tested before the first write, so a refused upgrade changes nothing.
void PetItemInfo::OnUpgradeClick() {
  const int index = currentItemIndex;
  const int level = PlayDataManager::GetPetLvItem(index);
  if (level >= PlayDataManager::EquipMaxLevel) return;
  GameDataManager* rules = GameDataManager::current.Get();
  if (!rules) return;
  const double price = rules->GetEquipItemUpgradePrice(level);
  if (PlayDataManager::GetPetItem(index) < level || price > PlayDataManager::GetPetPoint()) return;
  // Copies and level (group 6) and the soul stones (the double group) are checked together first.
  if (!trade_guard::GroupsPass(true, {kPetGroup})) {
    tv::Log::Warning("PetItemInfo: the upgrade was refused by the checksum guard");
    return;
  }
  // Level and price were read above, so the copies and points taken belong to the old level
  // although AddPetLvItem runs in between.
  PlayDataManager::DownPetItem(index, level);
  PlayDataManager::AddPetLvItem(index);
  PlayDataManager::AddPetPoint(-price);
  if (CountedItemSlot* selected = SelectSlot.Get()) selected->NextRefresh();
  OnRefresh(index);
  if (PetList* list = itemlist.Get()) list->SlotRefresh(index);
  if (PlayDataManager* data = PlayDataManager::current.Get()) data->BaseEquipItemStateRefresh();
  PlayDataManager::AddAchievements(kPetAchievement);
  Sound(SOUNDNAME::POP);
}

void PetItemInfo::OnEquip() {
  if (PetEquipList* slots = PetEquiplist.Get()) slots->PetEquipWindowOpen();
  Sound(SOUNDNAME::BUTTON1);
}

void PetItemInfo::OnEqipSlotClick(int slotindex) {
  if (PetEquipList* slots = PetEquiplist.Get()) slots->OnEquipClick(slotindex, currentItemIndex);
  if (tv::GameObject* window = PrintWindow.Get()) window->SetActive(false);
  // Comes after OnEquipClick has stored the choice, because the list reads the equipped pets again
  // for its marks.
  if (PetList* list = itemlist.Get()) list->OnRefresh();
}

void PetItemInfo::WindowActive(bool isactive) {
  if (tv::GameObject* window = PrintWindow.Get()) window->SetActive(isactive);
}

// The previous focus is cleared before the new slot is lit, so pressing the selected slot again
// leaves it lit. A null slot just clears the selection.
void PetItemInfo::SetSelectSlot(CountedItemSlot* slot) {
  if (CountedItemSlot* previous = SelectSlot.Get()) previous->SetFocus(false);
  SelectSlot = slot ? slot->handle<CountedItemSlot>() : tv::Handle<CountedItemSlot>();
  if (slot) slot->SetFocus(true);
}

void PetItemInfo::RevampRefresh() {
  if (PlayDataManager* data = PlayDataManager::current.Get()) SetText(SkillPointText, data->GePetPointText());
}

tv::Transform* PetItemInfo::GetEquipTransform() const {
  PetList* list = itemlist.Get();
  return list ? list->GetFirstEquipitemslotlist() : nullptr;
}

// At level 60 entry 0 opens and entry 1 stays locked; from 99 both are open. The two lists are
// bounds-checked separately, so one may be shorter.
void PetSetlevel::OnEnable() {
  const int level = PlayDataManager::GetLevel();
  const int opensAt[] = {kFirstLockLevel, kSecondLockLevel};
  for (size_t entry = 0; entry < 2; ++entry) {
    const bool open = level >= opensAt[entry];
    if (entry < ClickBtn.size())
      if (tv::Button* button = ClickBtn[entry].Get()) button->interactable = open;
    if (entry < LockImage.size())
      if (tv::GameObject* lock = LockImage[entry].Get()) lock->SetActive(!open);
  }
}
