#pragma once
// The ranking client's requests that carry the player's values, built from the player state as
// it stands when they are sent. The field order and widths are what the ranking server reads.
#include "game/net/corrow/CPacket.h"

namespace rank_requests {

// Request 11: serial number, nickname, costume (the low byte, 0 for costumes 9 and up) and the
// low 16 bits of the purchase-weight sum.
Corrow::PooledPacket FirstRequest();
// Request 17: the outcome, then the hero's snapshot (look, attack speed, eight stat values, the
// four pad skills with their levels; an empty slot travels as 255). Needs PlayDataManager's
// current instance for the stat totals; without it the totals read 0.
Corrow::PooledPacket ArenaRecordRequest(bool Winlose);

}  // namespace rank_requests
