#include "game/battle/HitFeedbackTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/CamFollow.h"
#include "game/battle/DamageText.h"
#include "game/battle/WorldHpBar.h"

namespace {

// A rich-text label with its corner gradient switched on; the kinds set colours and size.
void BuildDamageText(tv::GameObject& root) {
  root.AddComponent<tv::RectTransform>(tv::Vector2{200.0f, 80.0f});
  auto* label = root.AddComponent<tv::Text>();
  label->enableVertexGradient = true;
  label->fontSize = 18.0f;
  root.AddComponent<DamageText>()->txt = label->handle<tv::Text>();
}

// A bar over the fighter's head, with the trailing image behind it.
void BuildWorldHpBar(tv::GameObject& root) {
  root.transform().localPosition = {0.0f, 2.2f, 0.0f};
  root.AddComponent<BillBoard>();  // the bar faces the camera
  tv::GameObject* trail = tv::GameObject::Create("FollowHp", &root);
  auto* trailImage = trail->AddComponent<tv::Image>();
  tv::GameObject* barObject = tv::GameObject::Create("HpSlider", &root);
  auto* bar = barObject->AddComponent<tv::Slider>();
  bar->interactable = false;
  bar->SetValue(1.0f);
  auto* hpBar = root.AddComponent<WorldHpBar>();
  hpBar->hpslider = bar->handle<tv::Slider>();
  hpBar->FollowHp = trailImage->handle<tv::Image>();
}

}  // namespace

void RegisterHitFeedbackTemplates() {
  tv::Templates::Register(kDamageTextTemplate, BuildDamageText);
  tv::Templates::Register(kWorldHpBarTemplate, BuildWorldHpBar);
}
