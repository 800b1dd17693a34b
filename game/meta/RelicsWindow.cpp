/*
 * Runs two families of relics with different rules. Those below MaxRelics are owned once their
 * level leaves 0, come from the first box and are raised with clover through UpGrade; those from
 * MaxRelics up to MaxRelicsB are gathered as copies from the other two boxes, and UpGrade2 burns a
 * copy for a chance at a level. Each box method checks before it pays and ends with
 * FullRelicsCheck, then WindowRefresh, because the first sets BtnACtive1 and the second reads it
 * through GemBtnCheck. IsTenOpen must be set before StartReveal, since it decides how many cards
 * are shown.
 */
#include "game/meta/RelicsWindow.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/EquipItemBox.h"
#include "game/meta/HeroHp.h"
#include "game/meta/SaveReport.h"
#include "game/meta/HoldRepeat.h"
#include "game/meta/RowLook.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/shell/TopUI.h"
#include "game/state/GameDataManager.h"
#include "game/state/ImageManager.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

using row_look::SetText;

namespace {

constexpr int kRelicGroup = 3;
constexpr int kIncreaseMsg = 1046;
constexpr int kSucceededMsg = 1135;
constexpr int kFailedMsg = 1136;
constexpr int kGettingMsg = 1252;
constexpr int kCompleteMsg = 1255;
constexpr int kCloverAchievement = 7;
constexpr int kEnhanceAchievement = 8;
// The chance of an enhancement try never falls below 2 in 101.
constexpr std::int64_t kSureLevel = 100;
constexpr int kGemGroup = 0;
constexpr int kBookkeepingGroup = 1;
constexpr float kRevealStart = 0.1f;
constexpr float kRevealLength = 1.0f;

std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : std::string(); }

PlayDataManager* Data(const char* what) {
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data) tv::Log::Error(std::string("RelicsWindow: no PlayDataManager for ") + what);
  return data;
}

void Toast(int message) {
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get()) toasts->AddMsg(Msg(message));
}

void Sound(SOUNDNAME name) {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(name, 1.0f);
}

// Relics 4 and 19 raise the hero's hit points.
void RefreshHeroHpFor(int relic) {
  if (relic == 4 || relic == 19) hero_hp::RefreshMaximum();
}

// A box button offered at `price`: clickable with a white price when the gems reach it.
void OfferBox(const tv::Handle<tv::Button>& button, const tv::Handle<tv::Text>& priceText, int price, int gems) {
  const bool affordable = gems >= price;
  SetText(priceText, tv::text::FormatInt(price));
  row_look::SetColor(priceText, affordable ? tv::Color::white() : tv::Color::red());
  if (tv::Button* b = button.Get()) b->interactable = affordable;
}

}  // namespace

// Rows of both families come through here and first get the clover look; for the copy-based relics
// the next WindowRefresh replaces it through OnRefreshB. indexType is set first because the
// refresh reads it.
void RelicsStateButton::Init(int index) {
  indexType = index;
  PlayDataManager* data = Data("Init");
  if (!data) return;
  SetText(TitleText, data->GetRelicsName(index));
  if (tv::Image* icon = IconImage.Get())
    if (ImageManager* images = ImageManager::current.Get()) icon->sprite = images->GetRelicsImage(index);
  OnRefresh(PlayDataManager::GetRelicsLevel(index), data->GetRelicsUpPrice(index));
}

void RelicsStateButton::SetContents(std::int64_t level) {
  PlayDataManager* data = Data("SetContents");
  if (!data) return;
  const int r = indexType;
  const std::string stat = GameDataManager::current ? GameDataManager::current->PowerTypeName(data->GetRelicsState(r)) : std::string();
  const double now = data->GetRelicsStateLevel(r, static_cast<double>(level));
  const double next = data->GetRelicsStateLevel(r, static_cast<double>(level + 1));
  SetText(ContantsText, stat + " " + Msg(kIncreaseMsg) + "\n" + row_look::Hundredfold(now) + "% -> " +
                            row_look::Hundredfold(next) + "%");
}

// The maximum is tested against the stored level, while the label shows the level passed in, so
// callers pass the stored one. For relics 4 and 19 each call, including those from the window's
// one-second refresh, also refreshes the hero's maximum hit points.
void RelicsStateButton::OnRefresh(std::int64_t level, double Price) {
  PlayDataManager* data = Data("OnRefresh");
  if (!data) return;
  const int r = indexType;
  if (PlayDataManager::GetRelicsLevel(r) < data->GetRelicsStateMaxLevel(r)) {
    SetText(LevelText, "Lv." + tv::text::FormatLong(level));
    SetText(PriceText, data->fDoubleToStringNumber(Price));
    SetButtonActive(Price <= PlayDataManager::GetClover());
  } else {
    SetText(LevelText, "Lv.Max");
    SetText(PriceText, "MAX");
    SetButtonActive(false);
  }
  SetContents(level);
  RefreshHeroHpFor(r);
}

// The price label holds two lines here, the copies owned and the chance. Three copies at level 40
// give 3 over 60%; from level 100 on the chance line stays at 1%.
void RelicsStateButton::OnRefreshB(std::int64_t level) {
  const int r = indexType;
  SetText(LevelText, "Lv." + tv::text::FormatLong(level));
  const int copies = PlayDataManager::GetRelicsCount(r);
  const std::string chance = level < kSureLevel ? tv::text::FormatLong(100 - level) + "%" : std::string("1%");
  SetText(PriceText, tv::text::FormatInt(copies) + "\n" + chance);
  SetContents(level);
  SetButtonActive(copies > 0);
  RefreshHeroHpFor(r);
}

void RelicsStateButton::SetButtonActive(bool isActive) { row_look::SetButtonActive(PriceText, BuyBtn, isActive); }

// One step of a held press. At the maximum level or short of clover it returns with BtnActive
// untouched; these checks come before any write, so such a step costs nothing.
void RelicsStateButton::UpGrade() {
  PlayDataManager* data = Data("UpGrade");
  if (!data) return;
  const int r = indexType;
  if (PlayDataManager::GetRelicsLevel(r) >= data->GetRelicsStateMaxLevel(r)) return;
  const double price = data->GetRelicsUpPrice(r);
  if (!(PlayDataManager::GetClover() >= price)) return;
  // Clover and relic levels are guarded by different groups: both are checked before either is
  // written. A refusal ends the hold rather than repeating the refused check.
  if (!trade_guard::GroupsPass(true, {kRelicGroup})) {
    tv::Log::Warning("RelicsWindow: the relic level was refused by the checksum guard");
    BtnActive = false;
    return;
  }
  // The row is redrawn after both writes so that it shows the new level and the next price. The
  // other rows catch up with the smaller clover amount at the window's next refresh.
  PlayDataManager::AddClover(-price);
  PlayDataManager::RelicsLevelAdd(r);
  if (TopUI* top = TopUI::current.Get()) top->OnRefresh();
  OnRefresh(PlayDataManager::GetRelicsLevel(r), data->GetRelicsUpPrice(r));
  PlayDataManager::AddAchievements(kCloverAchievement);
  Sound(SOUNDNAME::BUTTON2);
}

// Uses up one copy whether the try succeeds or not. With no copies it returns before the guard is
// asked.
void RelicsStateButton::UpGrade2() {
  const int r = indexType;
  if (PlayDataManager::GetRelicsCount(r) <= 0) return;
  // The copy and the level share one group: it is checked once, before the copy is used up.
  if (!trade_guard::GroupsPass(false, {kRelicGroup})) {
    tv::Log::Warning("RelicsWindow: the enhancement was refused by the checksum guard");
    BtnActive = false;
    return;
  }
  PlayDataManager::RelicsCountMin(r);
  const int level = PlayDataManager::GetRelicsLevel(r);
  // The draw below runs from 0 to 100 and succeeds up to and including this number. At level 30 it
  // is 70, so 71 of the 101 values succeed; at level 0 no draw can fail.
  const int chance = std::max(100 - level, 1);
  const int draw = tv::Random::Source().RangeInt(0, 101);
  if (draw > chance) {
    Toast(kFailedMsg);
    Sound(SOUNDNAME::BUTTON3);
    return;
  }
  PlayDataManager::RelicsLevelAdd(r);
  OnRefreshB(PlayDataManager::GetRelicsLevel(r));
  PlayDataManager::AddAchievements(kEnhanceAchievement);
  Sound(SOUNDNAME::POP);
  Toast(kSucceededMsg);
}

void RelicsStateButton::OnClick() {
  BtnActive = true;
  hold_repeat::StartHold(*this, "clicking", [this] { UpGrade(); }, [this] { return BtnActive; });
}

// Uses its own coroutine name and a steady pace, but shares BtnActive with OnClick, so OnExitClick
// ends either kind of hold.
void RelicsStateButton::OnClick2() {
  BtnActive = true;
  hold_repeat::StartHold(*this, "clicking2", [this] { UpGrade2(); }, [this] { return BtnActive; },
                         hold_repeat::Pace::Steady);
}

void RelicsStateButton::OnExitClick() { BtnActive = false; }

void RelicsWindow::Awake() {
  // A child's position gives its relic index, counted from first: the third child of BtsPar2 is
  // relic MaxRelics + 2. A child without a RelicsStateButton is skipped but still uses up its
  // index, and children beyond count are ignored.
  const auto collect = [this](const tv::Handle<tv::GameObject>& parent, int first, int count) {
    tv::GameObject* p = parent.Get();
    if (!p) {
      tv::Log::Error("RelicsWindow: a row parent is missing");
      return;
    }
    const auto& rows = p->children();
    for (int i = 0; i < count && static_cast<size_t>(i) < rows.size(); ++i) {
      RelicsStateButton* row = rows[static_cast<size_t>(i)]->GetComponent<RelicsStateButton>();
      if (!row) continue;
      row->Init(first + i);
      ButtonArray.push_back(row->handle<RelicsStateButton>());
    }
  };
  collect(BtsPar, 0, MaxRelics);
  collect(BtsPar2, MaxRelics, MaxRelicsB - MaxRelics);
  FullRelicsCheck();
}

void RelicsWindow::OnDisable() {
  // The reveal ends with the window; the reopened panel shows what the box drew.
  const tv::GameObject* panel = OpenWindow.Get();
  // Only the cards the last box used are shown; the others may still carry faces from an earlier,
  // larger box.
  if (panel && panel->activeSelf())
    for (size_t i = 0; i < RevealedCards(); ++i)
      if (tv::GameObject* c = equipBox[i].Get()) c->SetActive(true);
  // The box methods hide this button and the end of OpenClick brings it back; a reveal cut short
  // never gets there, so it is restored here.
  if (tv::GameObject* close = CloseButton.Get()) close->SetActive(true);
}

// The single-card boxes use card 0; the minimum keeps the count at 0 when equipBox is empty.
size_t RelicsWindow::RevealedCards() const { return IsTenOpen ? equipBox.size() : std::min<size_t>(1, equipBox.size()); }

void RelicsWindow::Update() {
  timer += tv::Time::deltaTime();
  if (timer >= 1.0f) {
    WindowRefresh();
    timer = 0.0f;
  }
}

void RelicsWindow::WindowRefresh() {
  PlayDataManager* data = Data("WindowRefresh");
  if (!data) return;
  for (const tv::Handle<RelicsStateButton>& handle : ButtonArray) {
    RelicsStateButton* row = handle.Get();
    if (!row) continue;
    const int r = row->indexType;
    const int level = PlayDataManager::GetRelicsLevel(r);
    if (r < MaxRelics) {
      // An A relic the player does not own has no visible row.
      if (level != 0) row->OnRefresh(level, data->GetRelicsUpPrice(r));
      row->gameObject().SetActive(level != 0);
    } else {
      row->OnRefreshB(level);
      row->gameObject().SetActive(true);
    }
  }
  GemBtnCheck();
}

// A level of 0 means not owned: with four relics at 0 the label counts 11 of 15. The button is set
// here by ownership alone, so GemBtnCheck has to follow to bring in the gem price.
void RelicsWindow::FullRelicsCheck() {
  int unowned = 0;
  for (int r = 0; r < MaxRelics; ++r)
    if (PlayDataManager::GetRelicsLevel(r) == 0) ++unowned;
  BtnACtive1 = unowned > 0;
  if (tv::Button* box = GemBuyBtn.Get()) box->interactable = BtnACtive1;
  SetText(GemBuyBtnCountText, Msg(kGettingMsg) + " " + tv::text::FormatInt(MaxRelics - unowned) + "/" +
                                  tv::text::FormatInt(MaxRelics));
}

// Once the first family is complete its box stays off whatever the gems; the other two boxes
// depend on price alone, as copies can repeat.
void RelicsWindow::GemBtnCheck() {
  const int gems = PlayDataManager::GetGem();
  if (BtnACtive1) {
    OfferBox(GemBuyBtn, GemBuyBtnText, kBoxPrice, gems);
  } else {
    if (tv::Button* box = GemBuyBtn.Get()) box->interactable = false;
    SetText(GemBuyBtnText, Msg(kCompleteMsg));
  }
  OfferBox(GemBuyBtnB, GemBuyBtnBText, kBoxPriceB, gems);
  OfferBox(GemBuyBtnC, GemBuyBtnCText, kBoxPriceC, gems);
}

// Hides every panel first, so an index outside the array leaves none shown.
void RelicsWindow::OnClickTab(int index) {
  for (const tv::Handle<tv::GameObject>& panel : relicsWindowArray)
    if (tv::GameObject* p = panel.Get()) p->SetActive(false);
  if (index >= 0 && static_cast<size_t>(index) < relicsWindowArray.size())
    if (tv::GameObject* p = relicsWindowArray[static_cast<size_t>(index)].Get()) p->SetActive(true);
}

// A box pays in gems (groups 1 and 0) and grants a relic (group 3): every group is checked
// before the gems are taken, so a refused grant costs nothing.
namespace {
bool BoxTradePasses() {
  if (trade_guard::GroupsPass(false, {kBookkeepingGroup, kGemGroup, kRelicGroup})) return true;
  tv::Log::Warning("RelicsWindow: the box was refused by the checksum guard");
  return false;
}
}  // namespace

// Only paints the card; the grant is made by the caller, so a missing card does not cost the
// player the relic. The icon and name are found by the child names IconImage and NameText, which
// the card must keep.
void RelicsWindow::ShowOnCard(size_t card, int relic) {
  tv::GameObject* object = card < equipBox.size() ? equipBox[card].Get() : nullptr;
  if (!object) return;
  if (EquipItemBox* face = object->GetComponent<EquipItemBox>()) face->OnRefreshRelics(relic);
  if (tv::GameObject* icon = object->Find("IconImage"))
    if (tv::Image* image = icon->GetComponent<tv::Image>(); image && ImageManager::current)
      image->sprite = ImageManager::current->GetRelicsImage(relic);
  if (tv::GameObject* name = object->Find("NameText"))
    if (tv::Text* text = name->GetComponent<tv::Text>(); text && PlayDataManager::current)
      text->text = PlayDataManager::current->GetRelicsName(relic);
}

void RelicsWindow::StartReveal() {
  // A new box while the last reveal still runs takes the cards over: one reveal at a time.
  StopCoroutine("OpenClick");
  StartCoroutine("OpenClick", OpenClick());
}

void RelicsWindow::RelicsOpen() {
  if (PlayDataManager::GetGem() < kBoxPrice) return;
  // Starts at a random relic and walks round the ring to the first one not owned. With only 0 and
  // 5 missing, starts 1 to 5 find 5 and the other ten find 0, so a relic after a long run of owned
  // ones is likelier.
  const int start = tv::Random::Source().RangeInt(0, MaxRelics);
  int found = -1;
  for (int step = 0, r = start; step < MaxRelics; ++step, r = (r + 1) % MaxRelics) {
    if (PlayDataManager::GetRelicsLevel(r) == 0) {
      found = r;
      break;
    }
  }
  if (found < 0) return;  // all fifteen owned: nothing spent, nothing shown
  if (!BoxTradePasses()) return;
  IsTenOpen = false;
  if (tv::GameObject* panel = OpenWindow.Get()) panel->SetActive(true);
  if (tv::GameObject* close = CloseButton.Get()) close->SetActive(false);
  ShowOnCard(0, found);
  StartReveal();
  PlayDataManager::AddGem(-kBoxPrice);
  if (TopUI* top = TopUI::current.Get()) top->OnRefresh();
  // Raising the level from 0 is what makes the relic owned, so the ownership count that follows
  // must come after it.
  PlayDataManager::RelicsLevelAdd(found);
  FullRelicsCheck();
  WindowRefresh();
}

void RelicsWindow::RelicsOpenB() {
  if (PlayDataManager::GetGem() < kBoxPriceB) return;
  if (!BoxTradePasses()) return;
  IsTenOpen = false;
  if (tv::GameObject* panel = OpenWindow.Get()) panel->SetActive(true);
  if (tv::GameObject* close = CloseButton.Get()) close->SetActive(false);
  // Repeats are fine here, since each draw adds a copy, so no search for an unowned relic is
  // needed.
  const int r = tv::Random::Source().RangeInt(MaxRelics, MaxRelicsB);
  ShowOnCard(0, r);
  StartReveal();
  PlayDataManager::AddGem(-kBoxPriceB);
  if (TopUI* top = TopUI::current.Get()) top->OnRefresh();
  PlayDataManager::RelicsCountAdd(r);
  FullRelicsCheck();
  WindowRefresh();
}

void RelicsWindow::RelicsOpenC() {
  if (PlayDataManager::GetGem() < kBoxPriceC) return;
  if (!BoxTradePasses()) return;
  PlayDataManager::AddGem(-kBoxPriceC);
  save_report::AddSaveTimer(50.0f);
  if (tv::GameObject* panel = OpenWindow.Get()) panel->SetActive(true);
  if (tv::GameObject* close = CloseButton.Get()) close->SetActive(false);
  IsTenOpen = true;
  // The batch is as large as equipBox: one draw and one copy per entry, even where the card itself
  // is gone.
  for (size_t card = 0; card < equipBox.size(); ++card) {
    const int r = tv::Random::Source().RangeInt(MaxRelics, MaxRelicsB);  // drawn anew for every card
    ShowOnCard(card, r);
    PlayDataManager::RelicsCountAdd(r);
  }
  StartReveal();
  if (TopUI* top = TopUI::current.Get()) top->OnRefresh();
  FullRelicsCheck();
  WindowRefresh();
}

tv::Routine RelicsWindow::OpenClick() {
  // Every card is hidden, not just those about to be shown, so a single-card box leaves none of a
  // former larger batch on view.
  for (const tv::Handle<tv::GameObject>& card : equipBox)
    if (tv::GameObject* c = card.Get()) c->SetActive(false);
  co_await tv::WaitForSeconds{kRevealStart};
  const size_t shown = RevealedCards();
  // Each card opens as it is shown, and again with its pop on the next frame.
  for (size_t i = 0; i < shown; ++i)
    if (tv::GameObject* c = equipBox[i].Get()) {
      // The card is made active before its face is told to open; a card without an EquipItemBox
      // gets just the pop sound.
      c->SetActive(true);
      if (EquipItemBox* face = c->GetComponent<EquipItemBox>()) face->OnOpenClick();
      else Sound(SOUNDNAME::POP);
    }
  co_await tv::WaitForSeconds{kRevealLength};
  if (tv::GameObject* close = CloseButton.Get()) close->SetActive(true);
}
