/*
 * Builds the coupon window, hidden, and the button in the options window that reveals it. The
 * window's component gets handles to the input field and to the send and save buttons, while the
 * buttons hold a handle back to it. A press after the window is gone therefore only plays the
 * button sound.
 */
#include "game/scenes/CouponLayer.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/coupon/CouponSendWin.h"
#include "game/scenes/SceneBuild.h"
#include "game/shell/SoundName.h"

namespace coupon_layer {
namespace {

using scene_build::ButtonWidget;
using scene_build::Label;
using scene_build::PlayButtonSound;
using scene_build::UiObject;

constexpr int kCouponMsg = 1263;
constexpr int kEnterCouponMsg = 136;
constexpr int kOncePerAccountMsg = 1012;
constexpr int kSendMsg = 1130;
constexpr int kSaveMsg = 113;
constexpr tv::Vector2 kWindowSize{600.0f, 480.0f};

// Makes the callback for both the close and the open button; `shown` is fixed when the button is
// built.
std::function<void()> ShowOnTap(tv::GameObject* target, bool shown) {
  return [handle = target->handle(), shown] {
    PlayButtonSound();
    if (handle) handle->SetActive(shown);
  };
}

}  // namespace

CouponSendWin* BuildCouponWindow(tv::GameObject* canvas, tv::GameObject* optionsWindow) {
  tv::GameObject* window = UiObject("CouponSendWin", canvas, {0.0f, 40.0f}, kWindowSize, false);
  scene_build::TouchBacking(window, tv::Color(0.1f, 0.1f, 0.15f, 0.95f));
  // The window's component first, so that its list is filled before any of its controls work.
  auto* coupon = window->AddComponent<CouponSendWin>();
  const tv::Handle<CouponSendWin> handle = coupon->handle<CouponSendWin>();
  // The layout is measured from the window's centre. With 600 by 480 the title sits at y 200 and
  // ends at x 220, clear of the close button, which starts at x 230.
  Label("Title", window, {0.0f, kWindowSize.y * 0.5f - 40.0f}, {kWindowSize.x - 160.0f, 50.0f}, kCouponMsg, 32);
  ButtonWidget("CloseBtn", window, {kWindowSize.x * 0.5f - 40.0f, kWindowSize.y * 0.5f - 40.0f}, {60.0f, 60.0f}, -1,
               ShowOnTap(window, false));
  Label("Hint", window, {0.0f, 110.0f}, {520.0f, 40.0f}, kEnterCouponMsg, 22);
  auto* input = UiObject("CouponInput", window, {0.0f, 50.0f}, {420.0f, 60.0f})->AddComponent<tv::InputField>();
  Label("OncePerAccount", window, {0.0f, -10.0f}, {520.0f, 40.0f}, kOncePerAccountMsg, 18);
  tv::Button* send = ButtonWidget("CouponBtn", window, {-120.0f, -120.0f}, {200.0f, 60.0f}, kSendMsg, [handle] {
    PlayButtonSound();
    if (handle) handle->SendSuc();
  });
  tv::Button* save = ButtonWidget("SaveBtn", window, {120.0f, -120.0f}, {200.0f, 60.0f}, kSaveMsg, [handle] {
    PlayButtonSound();
    if (handle) handle->SendSave();
  });
  // CouponBtn takes the button's object, SaveBtn the button component itself.
  coupon->CouponBtn = send->gameObject().handle();
  coupon->inputf = input->handle<tv::InputField>();
  coupon->SaveBtn = save->handle<tv::Button>();

  ButtonWidget("CouponOpenBtn", optionsWindow, {0.0f, -290.0f}, {240.0f, 44.0f}, kCouponMsg, ShowOnTap(window, true));
  return coupon;
}

}  // namespace coupon_layer
