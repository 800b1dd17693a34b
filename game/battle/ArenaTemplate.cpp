/*
 * Registers the builder that assembles an arena opponent on a given root object. The root is
 * switched off first and on last, so its components come alive only once nameplate, effects and
 * hit material are linked.
 */
#include "game/battle/ArenaTemplate.h"

#include "engine/core/Templates.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/battle/HealthObject.h"
#include "game/battle/NetWorkHealth.h"
#include "game/battle/PlayerNetWork.h"
#include "platform/text/NumberText.h"

namespace arena {

void RegisterOpponentTemplate() {
  tv::Templates::Register(kOpponentTemplate, [](tv::GameObject& root) {
    // Built hidden: the hit and death effects take the renderers they tint when they come alive.
    root.SetActive(false);
    root.name = "PVPPlayer";
    root.SetTag("Enemy");
    root.AddComponent<tv::NavMeshAgent>()->speed = kOpponentSpeed;
    auto* skin = root.AddComponent<tv::SkinnedMeshRenderer>(tv::Material::Create("Opponent", "Character"));
    root.AddComponent<HealthObject>();
    // Takes the handle of the renderer added above, so the renderer has to exist first.
    root.AddComponent<NetWorkHealth>()->HitMaterial = {skin->handle<tv::SkinnedMeshRenderer>()};
    tv::GameObject* plate = tv::GameObject::Create("NameText", &root);
    auto* nameText = plate->AddComponent<tv::Text>();
    auto* opponent = root.AddComponent<PlayerNetWork>();
    opponent->NameText = nameText->handle<tv::Text>();
    // Effects are appended in creation order, so Testparticle[i] belongs to the child named
    // SkillFx plus i; the skill animations rely on that numbering.
    for (int i = 0; i < kOpponentEffects; ++i) {
      tv::GameObject* effect = tv::GameObject::Create("SkillFx" + tv::text::FormatInt(i), &root);
      opponent->Testparticle.push_back(effect->AddComponent<tv::ParticleSystem>()->handle<tv::ParticleSystem>());
    }
    root.SetActive(true);
  });
}

}  // namespace arena
