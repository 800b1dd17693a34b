// The data server. Its messages are added here, one entry in the table each, as the data
// client comes to send them; until then it only keeps its clients alive.
#include "server/online/Handlers.h"

namespace tv::server {

HandlerTable DataHandlers() { return {}; }

}  // namespace tv::server
