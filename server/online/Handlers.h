#pragma once
// The handler table of each game server, one file each. A new message is one more entry in
// its server's table (and a function beside it); nothing else changes.
#include "server/online/ServerRequest.h"

namespace tv::server {

HandlerTable LoginHandlers();
HandlerTable DataHandlers();
HandlerTable RankingHandlers();
HandlerTable ChatHandlers();

}  // namespace tv::server
