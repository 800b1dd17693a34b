// The ranking server. Its messages are added here, one entry in the table each, as the ranking
// client comes to send them; until then it only keeps its clients alive.
#include "server/online/Handlers.h"

namespace tv::server {

HandlerTable RankingHandlers() { return {}; }

}  // namespace tv::server
