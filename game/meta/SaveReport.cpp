#include "game/meta/SaveReport.h"

#include "base/Log.h"
#include "game/net/DataServer.h"
#include "platform/text/NumberText.h"

namespace save_report {

void CashBuy(int weight) {
  if (!DataServer::current) return;
  tv::Log::Info("DataServer: purchase weight " + tv::text::FormatInt(weight) + " to report");
}

void AddSaveTimer(float /*seconds*/) {}

}  // namespace save_report
