#include "game/battle/ArenaTemplate.h"

#include "engine/core/Templates.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/battle/HealthObject.h"
#include "game/battle/PlayerNetWork.h"
#include "platform/text/NumberText.h"

namespace arena {

void RegisterOpponentTemplate() {
  tv::Templates::Register(kOpponentTemplate, [](tv::GameObject& root) {
    root.name = "PVPPlayer";
    root.SetTag("Enemy");
    root.AddComponent<tv::NavMeshAgent>()->speed = kOpponentSpeed;
    root.AddComponent<tv::SkinnedMeshRenderer>(tv::Material::Create("Opponent", "Character"));
    root.AddComponent<HealthObject>();
    tv::GameObject* plate = tv::GameObject::Create("NameText", &root);
    auto* nameText = plate->AddComponent<tv::Text>();
    auto* opponent = root.AddComponent<PlayerNetWork>();
    opponent->NameText = nameText->handle<tv::Text>();
    for (int i = 0; i < kOpponentEffects; ++i) {
      tv::GameObject* effect = tv::GameObject::Create("SkillFx" + tv::text::FormatInt(i), &root);
      opponent->Testparticle.push_back(effect->AddComponent<tv::ParticleSystem>()->handle<tv::ParticleSystem>());
    }
  });
}

}  // namespace arena
