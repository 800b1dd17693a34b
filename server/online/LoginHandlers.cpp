// The login server: turns a sign-in e-mail into the account's serial number and server group.
#include <memory>

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/Handlers.h"
#include "server/online/NewAccountPace.h"

namespace tv::server {
namespace {

// Longer than any address a mail system delivers to.
constexpr size_t kMaxEmailBytes = 254;

std::string Who(const ServerRequest& request) { return "connection " + std::to_string(request.connection.id); }

// The account of the e-mail; a new one only while its address is within its pace.
std::optional<Account> AccountFor(ServerRequest& request, NewAccountPace& pace, const std::string& email) {
  if (std::optional<Account> known = request.db.FindAccountByEmail(email)) return known;
  const std::string address = request.connection.link ? request.connection.link->Address() : std::string();
  if (!pace.Allow(address, request.now)) {
    if (pace.FirstRefusal(address)) {
      request.Note(LogLevel::Warning, "account pace",
                   "login server: address " + (address.empty() ? std::string("(unknown)") : address) +
                       " has made its accounts for this minute; new sign-ins from it get no reply");
    }
    return std::nullopt;
  }
  std::optional<Account> made = request.db.FindOrCreateAccount(email);
  if (!made) Log::Error("login server: the account could not be read or made; no reply");
  return made;
}

// Request: e-mail (string), language code (int32). Reply: has-save (byte), serial number
// (int32), server group (int32). The e-mail is never written to the log. A connection signs
// in once; a client opens a new one for each sign-in.
void FirstSerialNumber(ServerRequest& request, NewAccountPace& pace) {
  const std::string email = request.msg.pop_string();
  request.msg.pop_int32();  // the language code: the servers keep nothing per language
  if (request.connection.counts.signInAsked) {
    request.Note(LogLevel::Warning, "second sign-in",
                 "login server: a second sign-in on " + Who(request) + "; no reply");
    return;
  }
  request.connection.counts.signInAsked = true;
  if (email.empty() || email.size() > kMaxEmailBytes) {
    request.Note(LogLevel::Warning, "unusable e-mail",
                 "login server: a sign-in without a usable e-mail on " + Who(request) + "; no reply");
    return;
  }
  const std::optional<Account> account = AccountFor(request, pace, email);
  if (!account) return;
  request.connection.sn = account->sn;
  ServerFrame reply(Corrow::FIRST_SN_REQ);
  reply.push(static_cast<std::uint8_t>(account->hasSave ? 1 : 0));
  reply.push(account->sn);
  reply.push(account->serverGroup);
  request.Reply(reply);
}

}  // namespace

HandlerTable LoginHandlers(const ServerRules& rules) {
  auto pace = std::make_shared<NewAccountPace>(rules.newAccountsPerAddressPerMinute);
  return {
      {Corrow::FIRST_SN_REQ, [pace](ServerRequest& request) { FirstSerialNumber(request, *pace); }},
  };
}

}  // namespace tv::server
