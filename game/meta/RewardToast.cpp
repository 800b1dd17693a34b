/*
 * Builds the toast for a resource amount and shows it; without a current message manager nothing
 * happens.
 */
#include "game/meta/RewardToast.h"

#include "game/shell/SystemMsgMgr.h"

namespace reward_toast {
void Show(int kind, double amount) {
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get()) toasts->MsgActive(toasts->ResourceGetMsg(kind, amount));
}
}  // namespace reward_toast
