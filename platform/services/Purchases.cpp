/*
 * Answers purchase requests from the allowTestPurchases setting alone, unless another service has
 * been installed through a process-wide pointer.
 */
#include "platform/services/Purchases.h"

#include <string>

#include "base/Log.h"
#include "platform/settings/Settings.h"

namespace tv::services {

namespace {
PurchaseService* installed = nullptr;
}

void LocalPurchases::Buy(std::string_view product, std::function<void(bool completed)> onDone) {
  const bool allowed = CurrentSettings().allowTestPurchases;
  if (allowed)
    Log::Info("Purchases: test purchase of \"" + std::string(product) + "\" completed");
  else
    Log::Info("Purchases: \"" + std::string(product) + "\" not completed (test purchases are off)");
  // The answer arrives before Buy returns, so the caller's state must be ready for it beforehand.
  if (onDone) onDone(allowed);
}

PurchaseService& Purchases() {
  static LocalPurchases local;
  return installed ? *installed : local;
}

void UsePurchases(PurchaseService* service) { installed = service; }

}  // namespace tv::services
