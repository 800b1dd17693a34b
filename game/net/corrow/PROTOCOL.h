#pragma once
// The message identifiers shared by every game server. A request and the server's answer to it
// carry the same identifier.
#include <cstdint>

namespace Corrow {

enum PROTOCOL : std::int16_t {
  FIRST_SN_REQ = 0,
  PING_REQ = 1,  // keeps a connection alive; carries nothing
  SN_USER_BAN = 2,
  CHAT_STARTINFO_REQ = 3,
  CHAT_CHATSEND_REQ = 4,
  SAVE_USERDATA_REQ = 5,
  SAVE_LOADDATA_REQ = 6,
  SAVE_FIRST_REQ = 7,
  SAVE_CASH_BUY_REQ = 8,
  SAVE_COUPON_REQ = 9,
  SAVE_UPDATE_REQ = 10,
  RANK_FIRST_REQ = 11,
  RANK_STAGE_REG_REQ = 12,
  RANK_STAGE_REV_REQ = 13,
  RANK_STAGE_RANKCHECK_REQ = 14,
  RANK_BOSS_REG_REQ = 15,
  RANK_BOSS_REV_REQ = 16,
  RANK_PVP_REG_REQ = 17,
  RANK_PVP_REV_REQ = 18,
  RANK_PVP_START_REQ = 19,
  DAY_RANK_REWARD_REQ = 20,
  END = 21,  // not a message: one past the last identifier
};

}  // namespace Corrow
