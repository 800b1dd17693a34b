#pragma once
// The battle's models, read from data/battle/ and registered as templates by resource path:
// "Monster/0".."Monster/199" (199 the demon), "HeroChar/" + costume, "EquipItem/R/" and
// "EquipItem/L/" + equipment index, "Pet/Model/" + pet index.
#include <string_view>

namespace battle_content {

// Registers every template the data files describe. A file that is missing or faulty is
// logged and its templates are left out; the rest still register. False when anything failed.
bool RegisterBattleTemplates();

// The same from given texts (for tests); `source` names the text in log lines.
bool RegisterMonsters(std::string_view json, std::string_view source);
bool RegisterHeroes(std::string_view json, std::string_view source);
bool RegisterEquipment(std::string_view json, std::string_view source);
bool RegisterPets(std::string_view json, std::string_view source);

}  // namespace battle_content
