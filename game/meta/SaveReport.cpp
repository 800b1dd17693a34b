/*
 * Passes each call straight to the current DataServer, looking the client up every time instead of
 * keeping a pointer.
 */
#include "game/meta/SaveReport.h"

#include "game/net/DataServer.h"

namespace save_report {

void CashBuy(int weight) {
  if (DataServer* server = DataServer::current.Get()) server->SAVE_CASH_BUY_REQ_SEND(weight);
}

void AddSaveTimer(float seconds) {
  if (DataServer* server = DataServer::current.Get()) server->AddSaveTimer(seconds);
}

}  // namespace save_report
