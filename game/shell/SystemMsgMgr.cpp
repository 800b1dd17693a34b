/*
 * Builds toast rows from a template and fills them through their SystemMsg component. Plain toasts
 * are visible at once and get their 4-second removal as they are made. Reward rows take two steps:
 * a builder fills and hides the row, and the caller later passes it to MsgActive, which shows it
 * and starts its removal. Info lines take a separate path with their own template and parent, and
 * neither they nor reward rows enter the text history.
 */
#include "game/shell/SystemMsgMgr.h"

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "game/shell/ClearRewardSlot.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/ResourceKind.h"
#include "game/shell/ShellMsg.h"
#include "game/shell/SystemMsg.h"
#include "game/state/BigNumberText.h"
#include "platform/text/NumberText.h"

namespace {
constexpr int kConnectedMsg = 1142;
constexpr int kGetMsg = 948;
constexpr int kNewSkillMsg = 1143;
constexpr int kNewPetMsg = 1144;
constexpr int kNewEquipMsg = 1145;

// Accepts null, so builders can pass on NewRow's result unchecked.
SystemMsg* RowOf(tv::GameObject* row) { return row ? row->GetComponent<SystemMsg>() : nullptr; }

// Builds a hidden item row: its slot filled by `fill`, its text `message` in green.
template <class Fill>
tv::GameObject* ItemRow(tv::GameObject* row, int message, Fill fill) {
  if (SystemMsg* toast = RowOf(row)) {
    // GetItemSlot also switches the slot on, so it is already active when it is filled. A row
    // without a slot still gets its message.
    if (ClearRewardSlot* slot = toast->GetItemSlot()) fill(*slot);
    toast->SetMsg(ShellMsg(message), tv::Color::green());
  }
  // Hidden last, after slot and text are set, so MsgActive reveals a finished row.
  if (row) row->SetActive(false);
  return row;
}
}  // namespace

void SystemMsgMgr::Awake() {
  current.Claim(this, "Not Single SystemMsgMgr");
  AddSubMsg(INFOMSGTYPE::INFO, ShellMsg(kConnectedMsg));
}

void SystemMsgMgr::OnDestroy() { current.Release(this); }

tv::GameObject* SystemMsgMgr::NewRow() {
  tv::GameObject* row =
      tv::Templates::Instantiate(toastTemplate, tv::Vector3::zero(), tv::Quaternion::identity(), MsgPar.Get());
  // A row without the component is logged but still returned; callers then leave its text as the
  // template has it.
  if (row && !row->GetComponent<SystemMsg>()) tv::Log::Error("SystemMsgMgr: toast template has no SystemMsg: " + toastTemplate);
  return row;
}

void SystemMsgMgr::Remember(std::string_view msg) {
  // Dropping the oldest text before adding keeps the list at 100 at most: with 100 stored, the
  // 101st pushes out the first.
  if (shownMsgs.size() >= kShownHistory) shownMsgs.erase(shownMsgs.begin());
  shownMsgs.emplace_back(msg);
}

void SystemMsgMgr::AddMsg(std::string_view msg) {
  // Recorded before the row is made, so the text is kept in the history even when no row can be
  // created.
  Remember(msg);
  tv::GameObject* row = NewRow();
  if (!row) return;
  if (SystemMsg* toast = RowOf(row)) toast->SetMsg(std::string(msg));
  tv::Destroy(row, kLifetime);
}

void SystemMsgMgr::AddMsg(std::string_view msg, tv::Color color) {
  Remember(msg);
  tv::GameObject* row = NewRow();
  if (!row) return;
  if (SystemMsg* toast = RowOf(row)) toast->SetMsg(std::string(msg), color);
  tv::Destroy(row, kLifetime);
}

// Joins the translated resource name, amount and "get" word. For 1234567, a kind other than gems
// reads "1234c": the first four digits, then the letter for seven digits.
std::string SystemMsgMgr::ResourceToastText(int index, double data) {
  // Gems are counted one by one, so their toast shows the whole number; the slot below still
  // shows the big-number text.
  const std::string amount =
      index == ResourceKind::kGem ? tv::text::FormatInt(tv::text::SaturatingToInt(data)) : BigNumberText(data);
  return ShellMsg(ResourceKind::NameMessage(index)) + " x" + amount + " " + ShellMsg(kGetMsg);
}

tv::GameObject* SystemMsgMgr::ResourceGetMsg(int index, double data) {
  tv::GameObject* row = NewRow();
  if (SystemMsg* toast = RowOf(row)) {
    // The slot gets the raw amount and does not depend on the toast text built on the next line.
    if (ClearRewardSlot* slot = toast->GetItemSlot()) slot->OnMoneySetting(index, data);
    toast->SetMsg(ResourceToastText(index, data), ResourceKind::ToastColor(index));
  }
  if (row) row->SetActive(false);
  return row;
}

tv::GameObject* SystemMsgMgr::SkillGetMsg(int index) {
  return ItemRow(NewRow(), kNewSkillMsg, [index](ClearRewardSlot& slot) { slot.OnSkillSetting(index); });
}

tv::GameObject* SystemMsgMgr::PetGetMsg(int index) {
  return ItemRow(NewRow(), kNewPetMsg, [index](ClearRewardSlot& slot) { slot.OnPetSetting(index); });
}

tv::GameObject* SystemMsgMgr::EquipGetMsg(int type, int index) {
  return ItemRow(NewRow(), kNewEquipMsg, [type, index](ClearRewardSlot& slot) { slot.OnEquipItemSetting(type, index); });
}

// The 4 seconds count from this call, not from when the row was built, so a hidden row can wait
// for its turn. A null or destroyed row is ignored and makes no sound.
void SystemMsgMgr::MsgActive(tv::GameObject* obj) {
  if (!obj || obj->IsDestroyed()) return;
  obj->SetActive(true);
  tv::Destroy(obj, kLifetime);
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::POP, 1.0f);
}

void SystemMsgMgr::AddSubMsg(INFOMSGTYPE type, std::string_view msg) {
  if (infoTemplate.empty()) return;  // a manager without an info line template shows none
  tv::GameObject* line =
      tv::Templates::Instantiate(infoTemplate, tv::Vector3::zero(), tv::Quaternion::identity(), subMsgPar.Get());
  if (!line) return;
  if (InfoMsg* info = line->GetComponent<InfoMsg>())
    info->Setting(type, std::string(msg));
  else
    tv::Log::Error("SystemMsgMgr: info line template has no InfoMsg: " + infoTemplate);
}
