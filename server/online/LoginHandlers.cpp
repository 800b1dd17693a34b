// The login server: turns a sign-in e-mail into the account's serial number and server group.
#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/Handlers.h"

namespace tv::server {
namespace {

// Longer than any address a mail system delivers to.
constexpr size_t kMaxEmailBytes = 254;

// Request: e-mail (string), language code (int32). Reply: has-save (byte), serial number
// (int32), server group (int32). The e-mail is never written to the log.
void FirstSerialNumber(ServerRequest& request) {
  const std::string email = request.msg.pop_string();
  request.msg.pop_int32();  // the language code: the servers keep nothing per language
  if (email.empty() || email.size() > kMaxEmailBytes) {
    Log::Warning("login server: a sign-in without a usable e-mail on connection " +
                 std::to_string(request.connection.id) + "; no reply");
    return;
  }
  const std::optional<Account> account = request.db.FindOrCreateAccount(email);
  if (!account) {
    Log::Error("login server: the account could not be read or made; no reply");
    return;
  }
  request.connection.sn = account->sn;
  Corrow::CPacket reply = NewFrame(Corrow::FIRST_SN_REQ);
  reply.push(static_cast<std::uint8_t>(account->hasSave ? 1 : 0));
  reply.push(account->sn);
  reply.push(account->serverGroup);
  request.Reply(reply);
}

}  // namespace

HandlerTable LoginHandlers() {
  return {
      {Corrow::FIRST_SN_REQ, FirstSerialNumber},
  };
}

}  // namespace tv::server
