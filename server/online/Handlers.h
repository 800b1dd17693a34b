#pragma once
// The handler table of each game server, one file each. A new message is one more entry in
// its server's table (and a function beside it); nothing else changes.
#include "server/online/ServerRequest.h"
#include "server/online/ServerRules.h"

namespace tv::server {

HandlerTable LoginHandlers(const ServerRules& rules = {});
HandlerTable DataHandlers();
HandlerTable RankingHandlers();
HandlerTable ChatHandlers(const ServerRules& rules = {});

}  // namespace tv::server
