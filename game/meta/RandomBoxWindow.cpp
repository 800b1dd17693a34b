/*
 * Turns a box number into a BoxOffer and takes that offer through one purchase. Buy checks the
 * gems and the checksum groups, pays, lets DrawBatch grant the items, and starts OpenLoop on the
 * hidden cards DrawBatch left in RewardItemList. The reveal, OpenFxPass and OnDisable all walk
 * that list, so Buy stops a running reveal before refilling it. RandomBoxEquipVIP stands apart and
 * reads only the gems spent, so Buy refreshes it after paying.
 */
#include "game/meta/RandomBoxWindow.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/EquipItemBox.h"
#include "game/meta/SaveReport.h"
#include "game/meta/ShopWindow.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kNotEnoughGemsMsg = 104;
constexpr int kHighestLevelMsg = 1204;
constexpr int kLevelMsg = 1162;
constexpr int kEquipAchievement = 6;
constexpr int kSkillAchievement = 12;
constexpr int kPetAchievement = 10;
constexpr int kSkillGroup = 5;
constexpr int kPetGroup = 6;
// Gems are paid from groups 0 (gems) and 1 (the gems-spent total).
constexpr int kGemGroup = 0;
constexpr int kBookkeepingGroup = 1;
constexpr float kFastRevealWait = 0.05f;
constexpr float kRevealWait = 0.3f;
// Draw levels by gems spent: below each threshold the level is its place plus one.
constexpr int kVipThresholds[] = {120000, 360000, 480000, 800000};
// Cards are laid out in rows of five (ten to a row for fifty draws).
constexpr float kCardStep = 110.0f;
constexpr float kCardGap = 10.0f;

std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : std::string(); }

// Picks the checksum group of the drawn items; equipment splits further by type, so type 0 is in
// group 4, type 1 in 7 and type 2 in 8. Buy checks this group before paying, and DrawBatch uses it
// again to close a skill or pet batch, so both must get the same answer.
int DrawGroup(const BoxOffer& offer) {
  switch (offer.kind) {
    case BoxOffer::Kind::Skill: return kSkillGroup;
    case BoxOffer::Kind::Pet: return kPetGroup;
    case BoxOffer::Kind::Equipment: break;
  }
  return offer.equipType == 1 ? 7 : offer.equipType == 2 ? 8 : 4;
}

int DrawsOf(int box) { return box == 1 ? 10 : box == 2 ? 50 : 1; }

// Centres each row on x = 0. With ten draws slot 7 is column 2 of row 1, so it sits at x 0, y 90
// and measures 100 a side; with fifty draws the step shrinks to 66, the ten columns run from -297
// to 297 and a card measures 56.
void PlaceCard(tv::GameObject* card, int slot, int draws) {
  const int perRow = draws == 50 ? 10 : 5;
  const float step = draws == 50 ? kCardStep * 0.6f : kCardStep;
  const int col = slot % perRow, row = slot / perRow;
  const float x = (static_cast<float>(col) - static_cast<float>(perRow - 1) / 2.0f) * step;
  auto* rect = card->GetComponent<tv::RectTransform>();
  if (!rect) {
    tv::Log::Error("RandomBoxWindow: the card template has no rectangle; the card is not laid out");
    return;
  }
  rect->SetAnchoredPosition({x, 200.0f - static_cast<float>(row) * step});
  rect->sizeDelta = {step - kCardGap, step - kCardGap};
}

}  // namespace

void RandomBoxEquipVIP::OnRefresh() {
  const int spent = PlayDataManager::GetAllSpendGem();
  std::string count = tv::text::FormatInt(spent / 10) + "/";
  std::string title;
  float fill = 1.0f;
  if (spent >= kVipThresholds[3]) {
    title = Msg(kHighestLevelMsg);
    count = "MAX";
  } else {
    // Climbs while the spent gems reach the current level's threshold. With 200000 spent it stops
    // at level 2, whose threshold is 360000: the label counts 20000 of 36000 and the bar fills to
    // about 0.56. The branch above has taken everything from 800000 up, so the level stays within
    // the table's four entries.
    int level = 1;
    while (level < 4 && spent >= kVipThresholds[level - 1]) ++level;
    const int threshold = kVipThresholds[level - 1];
    title = tv::text::FormatInt(level) + Msg(kLevelMsg);
    count += tv::text::FormatInt(threshold / 10);
    fill = static_cast<float>(static_cast<double>(spent) / threshold);
  }
  if (tv::Text* t = TitleText.Get()) t->text = title;
  if (tv::Text* t = CountBarText.Get()) t->text = count;
  if (tv::Image* bar = VIPBar.Get()) bar->SetFillAmount(fill);
}

// The nine boxes run in threes, one trio per equipment type, and the place in the trio gives the
// draws. Box 7 is type 2 with ten draws at 85, 850 gems in all; box 5 is type 1 with fifty draws
// at 50, 2500 gems.
BoxOffer RandomBoxWindow::EquipOffer(int box) {
  if (box < 0 || box > 8) box = 0;
  BoxOffer offer;
  offer.kind = BoxOffer::Kind::Equipment;
  offer.equipType = box / 3;
  offer.draws = DrawsOf(box % 3);
  offer.pricePerDraw = offer.equipType == 2 ? 85 : 50;
  offer.achievement = kEquipAchievement;
  return offer;
}

BoxOffer RandomBoxWindow::SkillOffer(int box) {
  return BoxOffer{BoxOffer::Kind::Skill, 0, DrawsOf(box), 200, kSkillAchievement};
}

BoxOffer RandomBoxWindow::PetOffer(int box) { return BoxOffer{BoxOffer::Kind::Pet, 0, DrawsOf(box), 200, kPetAchievement}; }

bool RandomBoxWindow::Buy(const BoxOffer& offer) {
  tv::GameObject* listPar = ListParTrans.Get();
  tv::GameObject* list50Par = List50ParTrans.Get();
  tv::GameObject* parent = offer.draws == 50 ? list50Par : listPar;
  if (listPar) listPar->SetActive(false);
  if (list50Par) list50Par->SetActive(false);
  if (parent) parent->SetActive(true);

  // The payment and the grant are checked together first: a batch the guard refuses costs
  // nothing, and a refused payment grants nothing.
  if (PlayDataManager::GetGem() < offer.price()) {
    if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get()) toasts->AddMsg(Msg(kNotEnoughGemsMsg));
    return false;
  }
  if (!trade_guard::GroupsPass(false, {kGemGroup, kBookkeepingGroup, DrawGroup(offer)})) {
    tv::Log::Warning("RandomBoxWindow: the box was refused by the checksum guard; nothing paid or drawn");
    return false;
  }
  if (!PlayDataManager::BuyGem(offer.price())) {
    tv::Log::Warning("RandomBoxWindow: the payment was refused; nothing drawn");
    return false;
  }
  if (offer.draws == 50)
    PlayDataManager::AddAchievements50(offer.achievement);
  else if (offer.draws == 10)
    PlayDataManager::AddAchievements10(offer.achievement);
  else
    PlayDataManager::AddAchievements(offer.achievement);
  if (ShopWindow* shop = ShopWin.Get()) shop->BtnActiveRefresh();

  // A new purchase takes the cards over: the running reveal stops before they are replaced.
  StopCoroutine("OpenLoop");
  RewardItemList.clear();
  if (parent)
    for (tv::GameObject* child : std::vector<tv::GameObject*>(parent->children())) tv::Destroy(child);
  DrawBatch(offer, parent);

  if (tv::GameObject* window = ListWindow.Get()) window->SetActive(true);
  // OpenPass has to be set before the loop starts, or the first wait could use the slow pace. At
  // 0.05 seconds a card, ten cards take about half a second instead of three.
  OpenFxPass();
  StartCoroutine("OpenLoop", OpenLoop());
  if (RandomBoxEquipVIP* vip = vipslider.Get()) vip->OnRefresh();
  save_report::AddSaveTimer(static_cast<float>(offer.draws));
  return true;
}

void RandomBoxWindow::DrawBatch(const BoxOffer& offer, tv::GameObject* parent) {
  GameDataManager* rules = GameDataManager::current.Get();
  if (!rules) {
    tv::Log::Error("RandomBoxWindow: no GameDataManager to draw with");
    return;
  }
  for (int i = 0; i < offer.draws; ++i) {
    // The grant below does not depend on the card: if the template yields none, the item is still
    // added and only its face is missing from the reveal.
    tv::GameObject* card = tv::Templates::Instantiate(ItemPrefab, tv::Vector3::zero(), tv::Quaternion::identity(), parent);
    EquipItemBox* face = card ? card->GetComponent<EquipItemBox>() : nullptr;
    int index = 0;
    switch (offer.kind) {
      case BoxOffer::Kind::Equipment:
        index = rules->EquipItemOpen();
        if (face) face->OnRefresh(offer.equipType, index);
        PlayDataManager::AddEquipItemNon(offer.equipType, index);
        break;
      case BoxOffer::Kind::Skill:
        index = rules->SkillItemOpen();
        if (face) face->OnRefreshSkill(index);
        PlayDataManager::AddSkillItemNon(index);
        break;
      case BoxOffer::Kind::Pet:
        index = rules->PetItemOpen();
        if (face) face->OnRefreshPet(index);
        PlayDataManager::AddPetItemnon(index);
        break;
    }
    // The slot is the draw number, not the list position, so a missing card leaves a gap in the
    // grid. Cards start hidden and wait for OpenLoop to show them.
    if (card) {
      PlaceCard(card, i, offer.draws);
      card->SetActive(false);
      RewardItemList.push_back(card->handle());
    }
  }
  // Runs once after the loop, for the whole batch, instead of once per item.
  if (offer.kind == BoxOffer::Kind::Equipment)
    PlayDataManager::SetEquipRandomSave(offer.equipType);
  else
    PlayDataManager::SetGoodsIntDataAll(DrawGroup(offer));
}

void RandomBoxWindow::OpenFxPass() {
  OpenPass = true;
  for (const tv::Handle<tv::GameObject>& card : RewardItemList)
    if (tv::GameObject* c = card.Get())
      if (EquipItemBox* box = c->GetComponent<EquipItemBox>()) box->IsAutoClick();
}

tv::Routine RandomBoxWindow::OpenLoop() {
  if (tv::GameObject* close = CloseButton.Get()) close->SetActive(false);
  for (size_t i = 0; i < RewardItemList.size(); ++i) {
    // OpenPass is read anew for each card, so setting it during a reveal speeds up the cards still
    // to come.
    co_await tv::WaitForSeconds{OpenPass ? kFastRevealWait : kRevealWait};
    // The size is checked again because the list may have changed while the routine was suspended.
    if (i < RewardItemList.size())
      if (tv::GameObject* card = RewardItemList[i].Get()) card->SetActive(true);
  }
  OpenPass = false;
  if (tv::GameObject* close = CloseButton.Get()) close->SetActive(true);
}

void RandomBoxWindow::OnDisable() {
  for (const tv::Handle<tv::GameObject>& card : RewardItemList)
    if (tv::GameObject* c = card.Get()) c->SetActive(true);
  OpenPass = false;
  if (tv::GameObject* close = CloseButton.Get()) close->SetActive(true);
}

// Empties both grids but leaves RewardItemList as it is; the loops over that list test every
// handle before using it.
void RandomBoxWindow::CloseBtn() {
  for (const tv::Handle<tv::GameObject>& parent : {ListParTrans, List50ParTrans})
    if (tv::GameObject* p = parent.Get())
      for (tv::GameObject* child : std::vector<tv::GameObject*>(p->children())) tv::Destroy(child);
}
