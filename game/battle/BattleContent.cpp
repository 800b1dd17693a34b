/*
 * Turns JSON descriptions of monsters, heroes, equipment and pets into templates.
 * RegisterBattleTemplates loads each file and hands its text to the matching Register function,
 * which checks the list, walks its rows and registers one builder per good row under a path ending
 * in the row's number. The Build functions then assemble an object from the values captured in
 * that builder. Faults in the lists and row numbers are logged and reported through the bool
 * result, while the good rows around a bad one still register.
 */
#include "game/battle/BattleContent.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "base/Log.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "game/battle/DemonObject.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/HealthObject.h"
#include "game/battle/HitFeedbackTemplates.h"
#include "game/battle/NetWorkHealth.h"
#include "game/battle/PetAI.h"
#include "game/battle/PlayerAnimEvent.h"
#include "game/battle/SlashEffectPlayer.h"
#include "game/battle/WorldHpBar.h"
#include "platform/text/NumberText.h"

namespace battle_content {
namespace {

using Json = nlohmann::json;

constexpr int kMonsterTypes = 200;

// Values of one monster row. The initial numbers are the fallbacks for fields the row leaves out
// or gives with the wrong type.
struct MonsterModel {
  std::string controller;
  float speed = 2.5f;
  float movePower = 1.0f;
  bool demon = false;
};

struct PetModel {
  std::string controller;
  float speed = 4.0f;
};

// The bar over the monster: the hit-feedback template when there is one, else a bare bar.
WorldHpBar* HpBar(tv::GameObject& root) {
  const tv::Vector3 above = root.transform().position() + tv::Vector3{0.0f, 2.0f, 0.0f};
  // Falls through to the bare bar when the template is not registered, cannot be instantiated or
  // holds no WorldHpBar, so BuildMonster has a bar to link in each case.
  if (tv::Templates::Has(kWorldHpBarTemplate))
    if (tv::GameObject* bar = tv::Templates::Instantiate(kWorldHpBarTemplate, above, tv::Quaternion::identity(), &root))
      if (auto* hpbar = bar->GetComponentInChildren<WorldHpBar>(true)) return hpbar;
  tv::GameObject* bar = tv::GameObject::Create("HpBar", &root);
  bar->transform().SetPosition(above);
  return bar->AddComponent<WorldHpBar>();
}

void BuildMonster(tv::GameObject& root, const MonsterModel& model) {
  // Built hidden: the hit and death effects take the renderers they tint when they come alive.
  root.SetActive(false);
  // The model first: the behaviour takes its animation controller from its children.
  tv::GameObject* body = tv::GameObject::Create("Model", &root);
  auto* animator = body->AddComponent<tv::Animator>();
  animator->LoadController(model.controller);
  body->AddComponent<AttackObject>()->MovePower = model.movePower;
  WorldHpBar* hpbar = HpBar(root);

  root.SetTag("Enemy");
  root.AddComponent<tv::NavMeshAgent>()->speed = model.speed;
  auto* health = root.AddComponent<HealthObject>();
  health->hpbar = hpbar->handle<WorldHpBar>();
  auto* skin = root.AddComponent<tv::SkinnedMeshRenderer>(tv::Material::Create(model.demon ? "Demon" : "Monster", "Monster"));
  root.AddComponent<NetWorkHealth>()->HitMaterial = {skin->handle<tv::SkinnedMeshRenderer>()};
  root.AddComponent<EnemyAI>();
  if (model.demon) root.AddComponent<DemonObject>();
  root.SetActive(true);
}

void BuildHero(tv::GameObject& root, const std::string& controller, bool pelvis) {
  root.AddComponent<SlashEffectPlayer>();
  // The child is absent for costumes with pelvis off, so a lookup of RigPelvis has to allow for
  // finding nothing.
  if (pelvis) tv::GameObject::Create("RigPelvis", &root)->transform().localPosition = {0.0f, 1.0f, 0.0f};
  tv::GameObject* weapon = tv::GameObject::Create("Weapon", &root);
  weapon->transform().localPosition = {0.4f, 1.0f, 0.2f};
  tv::GameObject* shield = tv::GameObject::Create("Shield", &root);
  shield->transform().localPosition = {-0.4f, 1.0f, 0.2f};
  root.AddComponent<tv::Animator>()->LoadController(controller);
  // Added after the animator and both mounts, whose handles it keeps; the mounts sit at x 0.4 and
  // -0.4.
  auto* relay = root.AddComponent<PlayerAnimEvent>();
  relay->Weapontrans = weapon->handle();
  relay->Shiledtrans = shield->handle();
}

// Unlike BuildMonster, this does not switch the root off while building, so components can come
// alive as soon as they are added and their order matters.
void BuildPet(tv::GameObject& root, const PetModel& model) {
  tv::GameObject* body = tv::GameObject::Create("Model", &root);
  body->AddComponent<tv::Animator>()->LoadController(model.controller);
  tv::GameObject* fx = tv::GameObject::Create("Fx", body);
  auto* particles = fx->AddComponent<tv::ParticleSystem>();
  root.AddComponent<tv::NavMeshAgent>()->speed = model.speed;
  root.AddComponent<tv::SkinnedMeshRenderer>(tv::Material::Create("Pet", "Character"));
  root.AddComponent<PetAI>();
  // After the pet's behaviour, which the relay looks up when it comes alive.
  body->AddComponent<PetEvent>()->Fx = particles->handle<tv::ParticleSystem>();
}

std::optional<Json> ParseList(std::string_view json, std::string_view source, const char* listName) {
  // With exceptions turned off, broken text yields a discarded value instead of throwing. The
  // checks run left to right, so the list is looked up by name only in an object known to contain
  // it.
  Json doc = Json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains(listName) || !doc[listName].is_array()) {
    tv::Log::Error("Battle content " + std::string(source) + ": not a JSON object with the list \"" + listName + "\"");
    return std::nullopt;
  }
  return doc;
}

// A row's whole-number field within [low, high], or none (logged).
std::optional<int> IndexOf(const Json& row, const char* field, int low, int high, std::string_view source) {
  // Only JSON integers pass: 7 is accepted, 7.0 and "7" are not.
  if (!row.is_object() || !row.contains(field) || !row[field].is_number_integer()) {
    tv::Log::Error("Battle content " + std::string(source) + ": a row without a whole \"" + field + "\"");
    return std::nullopt;
  }
  // Read as 64 bits and narrowed after the range check; cut to 32 bits first, 4294967296 would
  // turn into 0 and pass.
  const long long value = row[field].get<long long>();
  if (value < low || value > high) {
    tv::Log::Error("Battle content " + std::string(source) + ": " + field + " " + tv::text::FormatLong(value) +
                   " is outside " + tv::text::FormatInt(low) + ".." + tv::text::FormatInt(high));
    return std::nullopt;
  }
  return static_cast<int>(value);
}

float NumberOr(const Json& row, const char* field, float fallback) {
  // A missing field and one of the wrong type both give the fallback, without a log line.
  return row.contains(field) && row[field].is_number() ? row[field].get<float>() : fallback;
}

std::string TextOr(const Json& doc, const char* field, std::string fallback) {
  return doc.contains(field) && doc[field].is_string() ? doc[field].get<std::string>() : fallback;
}

bool RegisterFile(const char* relative, bool (*registerText)(std::string_view, std::string_view)) {
  const std::optional<std::string> text = tv::Resources::LoadText(relative);
  if (!text) {
    tv::Log::Error(std::string("Battle content: cannot read ") + relative);
    return false;
  }
  // The path doubles as the source name, so later log lines about a row say which file it came
  // from.
  return registerText(*text, relative);
}

}  // namespace

bool RegisterMonsters(std::string_view json, std::string_view source) {
  const std::optional<Json> doc = ParseList(json, source, "monsters");
  if (!doc) return false;
  // The controller is resolved in steps: the row's own, else the file's, else anim/monster.
  const std::string controller = TextOr(*doc, "controller", "anim/monster");
  bool ok = true;
  for (const Json& row : (*doc)["monsters"]) {
    const std::optional<int> type = IndexOf(row, "type", 0, kMonsterTypes - 1, source);
    // A bad row marks the whole result as failed but does not end the loop: with types 3, 250 and
    // 4, types 3 and 4 register and the function returns false.
    if (!type) {
      ok = false;
      continue;
    }
    MonsterModel model;
    model.controller = TextOr(row, "controller", controller);
    model.speed = NumberOr(row, "speed", model.speed);
    model.movePower = NumberOr(row, "movePower", model.movePower);
    // Needs a literal true; 1 or "true" leaves the monster an ordinary one.
    model.demon = row.contains("demon") && row["demon"].is_boolean() && row["demon"].get<bool>();
    // The model is captured by value because the loop's copy is gone once the next row is read,
    // while the builder is kept for later.
    tv::Templates::Register("Monster/" + tv::text::FormatInt(*type), [model](tv::GameObject& root) { BuildMonster(root, model); });
  }
  return ok;
}

bool RegisterHeroes(std::string_view json, std::string_view source) {
  const std::optional<Json> doc = ParseList(json, source, "costumes");
  if (!doc) return false;
  const std::string controller = TextOr(*doc, "controller", "anim/hero");
  bool ok = true;
  for (const Json& row : (*doc)["costumes"]) {
    const std::optional<int> index = IndexOf(row, "index", 0, 999, source);
    if (!index) {
      ok = false;
      continue;
    }
    // On by default, unlike demon above: a missing field means true, but one of the wrong type
    // means false.
    const bool pelvis = !row.contains("pelvis") || (row["pelvis"].is_boolean() && row["pelvis"].get<bool>());
    const std::string own = TextOr(row, "controller", controller);
    tv::Templates::Register("HeroChar/" + tv::text::FormatInt(*index),
                            [own, pelvis](tv::GameObject& root) { BuildHero(root, own, pelvis); });
  }
  return ok;
}

bool RegisterEquipment(std::string_view json, std::string_view source) {
  // Parsed here and not through ParseList, which insists on one named list; here either list can
  // be missing while the other still registers.
  Json doc = Json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    tv::Log::Error("Battle content " + std::string(source) + ": not a JSON object");
    return false;
  }
  bool ok = true;
  const std::pair<const char*, const char*> hands[] = {{"weapons", "EquipItem/R/"}, {"shields", "EquipItem/L/"}};
  for (const auto& [list, folder] : hands) {
    if (!doc.contains(list) || !doc[list].is_array()) {
      tv::Log::Error("Battle content " + std::string(source) + ": no list \"" + list + "\"");
      ok = false;
      continue;
    }
    for (const Json& row : doc[list]) {
      const std::optional<int> index = IndexOf(row, "index", 0, 999, source);
      if (!index) {
        ok = false;
        continue;
      }
      // The builder adds nothing, so an instantiated piece of equipment is a plain object under
      // its path.
      tv::Templates::Register(folder + tv::text::FormatInt(*index), [](tv::GameObject&) {});
    }
  }
  return ok;
}

bool RegisterPets(std::string_view json, std::string_view source) {
  const std::optional<Json> doc = ParseList(json, source, "pets");
  if (!doc) return false;
  const std::string controller = TextOr(*doc, "controller", "anim/pet");
  bool ok = true;
  for (const Json& row : (*doc)["pets"]) {
    const std::optional<int> index = IndexOf(row, "index", 0, 999, source);
    if (!index) {
      ok = false;
      continue;
    }
    PetModel model;
    model.controller = TextOr(row, "controller", controller);
    model.speed = NumberOr(row, "speed", model.speed);
    tv::Templates::Register("Pet/Model/" + tv::text::FormatInt(*index), [model](tv::GameObject& root) { BuildPet(root, model); });
  }
  return ok;
}

bool RegisterBattleTemplates() {
  bool ok = RegisterFile("battle/monsters.json", RegisterMonsters);
  // The call stands before ok so that it runs even after an earlier failure; with ok first, a
  // faulty monsters file would keep heroes, equipment and pets from loading.
  ok = RegisterFile("battle/heroes.json", RegisterHeroes) && ok;
  ok = RegisterFile("battle/equipment.json", RegisterEquipment) && ok;
  ok = RegisterFile("battle/pets.json", RegisterPets) && ok;
  return ok;
}

}  // namespace battle_content
