#pragma once
// Real-money purchases. The game asks for a product and hears whether the purchase completed;
// only a completed purchase is granted. The local stand-in completes nothing unless the setting
// "purchases_allow_test" allows test purchases, so no build can hand out paid products for free
// by accident.
#include <functional>
#include <string_view>

namespace tv::services {

class PurchaseService {
 public:
  virtual ~PurchaseService() = default;
  // `onDone` runs once, on the caller's thread: true when the purchase completed.
  virtual void Buy(std::string_view product, std::function<void(bool completed)> onDone) = 0;
};

class LocalPurchases : public PurchaseService {
 public:
  void Buy(std::string_view product, std::function<void(bool completed)> onDone) override;
};

PurchaseService& Purchases();
void UsePurchases(PurchaseService* service);  // nullptr: back to the local stand-in

}  // namespace tv::services
