#include "game/battle/SkillManager.h"

#include <iterator>

#include "engine/core/Templates.h"
#include "game/battle/SceneEffects.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "platform/text/NumberText.h"

namespace {

// The skill-object templates the skill animations use: how long before the first pulse, the
// time between pulses, and where the reach is measured from (ahead of the object, or itself).
struct SkillObjectLook {
  float startDelay;
  float atkDelay;
  float reachAhead;  // 0: from the object itself
};
constexpr SkillObjectLook kSkillObjects[] = {
    {0.0f, 0.7f, 0.0f},  // a whirl that stays where it was cast
    {0.3f, 0.5f, 0.0f},  // a quicker, later storm
    {0.5f, 1.0f, 1.5f},  // a blast that lands ahead of where it was cast
};

// A particle effect under `parent`, hidden so that its effect components wake with the
// settings they are given.
tv::GameObject* EffectChild(const char* name, tv::GameObject* parent) {
  tv::GameObject* effect = tv::GameObject::Create(name, parent);
  effect->SetActive(false);
  effect->AddComponent<tv::ParticleSystem>()->Play();
  return effect;
}

void BuildSkillObject(tv::GameObject& root, const SkillObjectLook& look) {
  root.SetTag("SkillObj");
  root.AddComponent<tv::MeshRenderer>();
  root.AddComponent<tv::ParticleSystem>()->Play();
  auto* skill = root.AddComponent<SkillObject>();
  skill->StartDelay = look.startDelay;
  skill->AtkDelay = look.atkDelay;
  if (look.reachAhead > 0.0f) {
    tv::GameObject* point = tv::GameObject::Create("HitPoint", &root);
    point->transform().localPosition = {0.0f, 0.0f, look.reachAhead};
    skill->collTarget = point->handle();
    // The blast where it lands, drawn larger than its particles were made.
    tv::GameObject* blast = EffectChild("Blast", point);
    blast->AddComponent<ParticleScales>()->CustomScale = 1.5f;
    blast->SetActive(true);
  }
  // Effects only: what the skill strikes is the skill object's own business.
  // A flash at the cast, gone before the strike.
  tv::GameObject* flash = EffectChild("CastFlash", &root);
  flash->AddComponent<FxAutoDestroy>()->DestroyTime = look.startDelay + 0.2f;
  flash->SetActive(true);
  // A streak that flies out ahead of the caster and fades.
  tv::GameObject* streak = EffectChild("Streak", &root);
  auto* flight = streak->AddComponent<FrontMove>();
  flight->speed = 6.0f;
  flight->DestroyDime = 0.4f;
  streak->SetActive(true);
}

}  // namespace

std::vector<std::string> SkillObjectTemplatePaths() {
  std::vector<std::string> paths;
  for (size_t i = 0; i < std::size(kSkillObjects); ++i) paths.push_back("Skill/Obj/" + tv::text::FormatInt(static_cast<int>(i)));
  return paths;
}

void RegisterSkillObjectTemplates() {
  const std::vector<std::string> paths = SkillObjectTemplatePaths();
  for (size_t i = 0; i < paths.size(); ++i) {
    const SkillObjectLook look = kSkillObjects[i];
    tv::Templates::Register(paths[i], [look](tv::GameObject& root) { BuildSkillObject(root, look); });
  }
}

void SkillManager::Awake() { current.Claim(this, "Not Single SkillManager"); }

void SkillManager::CreateSkill(int index, double damage, float dist, int count, tv::GameObject* trans) {
  CreateSkill(index, damage, dist, count, trans, SkillStrike::Hero());
}

void SkillManager::CreateSkill(int index, double damage, float dist, int count, tv::GameObject* trans,
                               SkillStrike strike) {
  if (index < 0 || index >= static_cast<int>(SkillPrefabs.size()) || !trans) return;
  const tv::Transform& caster = trans->transform();
  tv::GameObject* made = tv::Templates::Instantiate(SkillPrefabs[static_cast<size_t>(index)],
                                                    caster.position() + caster.forward() * 0.5f, caster.rotation());
  if (!made) return;  // the template's absence is logged where it is looked up
  SkillObject* skill = made->GetComponent<SkillObject>();
  if (!skill) return;
  skill->strike = std::move(strike);
  skill->strike.SetCaster(*trans);
  skill->Init(damage, dist, count);
}
