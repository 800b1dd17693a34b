#pragma once
// The coupon window of the game scene (code input, send and save buttons), opened from the
// options window.
#include "engine/core/GameObject.h"

class CouponSendWin;

namespace coupon_layer {

// The hidden coupon window on `canvas` and the control in `optionsWindow` that opens it.
CouponSendWin* BuildCouponWindow(tv::GameObject* canvas, tv::GameObject* optionsWindow);

}  // namespace coupon_layer
