#pragma once
// The coupon window: the player types a printed coupon code and sends it; a code the window
// recognises, while the data-server client is connected, asks the data server for the coupon's
// gems, once per window object. The same window's save button brings the next upload of the
// player record forward and has its reply confirmed.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/coupon/CouponCodes.h"

class CouponSendWin : public tv::Component {
 public:
  static constexpr int kInvalidCouponMsg = 137;
  static constexpr int kCouponUsedMsg = 138;
  static constexpr int kServerFailedMsg = 698;
  static constexpr float kManualSaveAdvance = 200.0f;

  tv::Handle<tv::GameObject> CouponBtn;
  // The digests of the printed codes, filled once when the window object comes alive.
  std::vector<coupon::CodeDigest> CodeList;
  // The derivation the list's digests were made with.
  coupon::DigestCost CodeCost = coupon::kShippedCost;
  tv::Handle<tv::InputField> inputf;
  // Set once this window object has handed a coupon request to the data-server client.
  bool Isspend = false;
  tv::Handle<tv::Button> SaveBtn;
  std::int16_t savecode = 0;

  void Awake() override;
  // The send button.
  void SendSuc();
  // The save button.
  void SendSave();

 private:
  // True when the text now in the input field is one of the printed codes.
  bool CheckString() const;
};
