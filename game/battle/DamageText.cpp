/*
 * Shows one floating damage number over a hit object. OnDamageText picks the look and a random
 * offset, and LateUpdate projects the hit object's position plus that offset to the screen. Two
 * timers control the rest: MoveStart begins the rise and DestroyThis removes the object.
 */
#include "game/battle/DamageText.h"

#include <array>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "game/battle/CamFollow.h"
#include "game/state/BigNumberText.h"

namespace {

struct HitLook {
  tv::VertexGradient gradient;
  float fontSize;
  const char* label;  // nullptr for the unlabelled kinds
};

constexpr tv::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr tv::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr tv::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr tv::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr tv::Color kOrange{0.9f, 0.5f, 0.1f, 0.8f};
constexpr tv::Color kPink{1.0f, 0.0f, 0.86f, 0.8f};
constexpr tv::Color kWidgetTint{1.0f, 1.0f, 1.0f, 0.8f};

// By DMAGE_TEXT_TYPE value; corners top-left, top-right, bottom-left, bottom-right.
const std::array<HitLook, 6> kLooks = {{
    {{kWhite, kYellow, kRed, kRed}, 18.0f, nullptr},
    {{kYellow, kRed, kRed, kRed}, 24.0f, "<size=16>Critical</size>\n"},
    {{kWhite, kYellow, kOrange, kOrange}, 28.0f, "<size=18>CritPierce</size>\n"},
    {{kWhite, kYellow, kPink, kPink}, 32.0f, "<size=18>SuperCrit</size>\n"},
    {{kWhite, kYellow, kGreen, kGreen}, 28.0f, nullptr},
    {{kYellow, kRed, kRed, kYellow}, 24.0f, "<size=16>Pierce</size>\n"},
}};

}  // namespace

void DamageText::OnEnable() {
  // Drops a timer left from an earlier enable, so the number gets its full lifetime again.
  CancelInvoke("DestroyThis");
  Invoke("DestroyThis", kLifetime, [this] { DestroyThis(); });
}

void DamageText::OnDamageText(double _Damage, tv::GameObject* pos, float /*_UpIndex*/, DMAGE_TEXT_TYPE CriType,
                              bool Small) {
  if (!pos || pos->IsDestroyed()) {
    DestroyThis();
    return;
  }
  Invoke("MoveStart", kMoveStartDelay, [this] { MoveStart(); });
  UpIndex = tv::Random::Range(0.5f, 0.9f);
  Dir = tv::Random::Range(-0.4f, 0.4f);
  Createpoint = pos->handle();
  tv::Text* label = txt.Get();
  if (!label) return;
  label->text.clear();
  label->color = kWidgetTint;

  const auto kind = static_cast<int>(CriType);
  // A kind outside the table leaves the label's own gradient and size in place and shows the bare
  // number.
  if (kind >= 0 && kind < static_cast<int>(kLooks.size())) {
    const HitLook& look = kLooks[static_cast<size_t>(kind)];
    label->colorGradient = look.gradient;
    if (look.label) label->text = look.label;
    label->fontSize = look.fontSize;
  }
  // Has to follow the table lookup, which sets the size outright: 18 becomes 10.8, and the
  // starting offset drops by a tenth.
  if (Small) {
    label->fontSize *= 0.6f;
    UpIndex *= 0.9f;
  }
  label->text += BigNumberText(_Damage);
}

void DamageText::LateUpdate() {
  if (tv::GameObject* anchor = Createpoint.Get()) {
    const CamFollow* rig = CamFollow::current.Get();
    const tv::Camera* cam = rig ? rig->MainCam.Get() : nullptr;
    if (cam) {
      const tv::Vector3 p = anchor->transform().position();
      // Recomputed from the world position each frame, so the number stays over its target as the
      // camera moves; once the target is gone it keeps its last screen place.
      transform().SetPosition(cam->WorldToScreenPoint({p.x + Dir, p.y + UpIndex, p.z}));
    }
  }
  // Runs after the placement, so each step of the rise shows in the next frame.
  if (IsMoveStart) UpIndex += kRiseSpeed * tv::Time::deltaTime();
}

void DamageText::MoveStart() { IsMoveStart = true; }

void DamageText::DestroyThis() { tv::Destroy(&gameObject()); }
