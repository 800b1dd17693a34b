#pragma once
// Makes skill objects for the skill animations' events: the template of the skill-object index,
// placed half a unit in front of the caster with its rotation, left where it was cast.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "game/battle/SkillObject.h"

class SkillManager : public tv::Component {
 public:
  static inline tv::Current<SkillManager> current;

  std::vector<std::string> SkillPrefabs;  // template paths by skill-object index

  void Awake() override;

  // The hero's cast: strikes monsters (and the opponent) with the player's own rolls.
  void CreateSkill(int index, double damage, float dist, int count, tv::GameObject* trans);
  // Any caster's cast, with its side and roll (the arena opponent strikes the hero).
  void CreateSkill(int index, double damage, float dist, int count, tv::GameObject* trans, SkillStrike strike);
};

// The skill-object templates of the battle scene, "Skill/Obj/0" ..., and their paths in index order.
void RegisterSkillObjectTemplates();
std::vector<std::string> SkillObjectTemplatePaths();
