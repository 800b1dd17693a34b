// Every component class the game declares must be met by a player: placed in one of the built
// scenes or in a template that the scenes or the play make, or listed below as made at run time.
// A class built but placed nowhere, or only in a template nothing makes, is code no player can
// reach; this test names it.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/PVPINFO.h"
#include "game/battle/PetManager.h"
#include "game/battle/Playermovement.h"
#include "game/battle/SkillManager.h"
#include "game/battle/StageUIInfo.h"
#include "game/net/ChattingManager.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

// Component classes that no scene or template holds, each with why.
const std::map<std::string, std::string> kNotInAScene = {
    // The developers' loopback test client: nothing in play creates it, the connectivity loop
    // included.
    {"GamedServer", "a developers' tool"},
};

// Classes of the game that derive, directly or through other game classes, from the engine's
// Component, read from the headers and sources.
struct DeclaredClasses {
  std::set<std::string> components;
  // Component classes other game components derive from: never made alone, met through the
  // classes built on them.
  std::set<std::string> bases;
};

DeclaredClasses DeclaredComponentClasses() {
  namespace fs = std::filesystem;
  const std::regex declaration(R"(\b(?:class|struct)\s+([A-Za-z_][A-Za-z_0-9]*)\s*(?:final\s*)?:\s*([^{;]+)\{)");
  const std::regex baseName(R"(([A-Za-z_][A-Za-z_0-9]*)\s*(?:<[^>]*>)?\s*$)");
  std::map<std::string, std::vector<std::string>> bases;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(TOLVARIN_SOURCE_DIR) / "game")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), declaration), end; it != end; ++it) {
      std::stringstream list((*it)[2].str());
      std::string base;
      while (std::getline(list, base, ',')) {
        std::smatch name;
        if (std::regex_search(base, name, baseName)) bases[(*it)[1].str()].push_back(name[1].str());
      }
    }
  }
  std::set<std::string> components = {"Component"};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [name, of] : bases)
      if (!components.contains(name))
        for (const auto& b : of)
          if (components.contains(b)) {
            components.insert(name);
            grew = true;
            break;
          }
  }
  components.erase("Component");
  DeclaredClasses declared{components, {}};
  for (const auto& [name, of] : bases)
    if (components.contains(name))
      for (const auto& b : of)
        if (components.contains(b)) declared.bases.insert(b);
  return declared;
}

std::string PlainClassName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 ? demangled.get() : type.name();
  const size_t lastScope = name.rfind("::");
  return lastScope == std::string::npos ? name : name.substr(lastScope + 2);
}

void NotePlaced(std::set<std::string>& placed) {
  for (tv::Component* c : tv::Runtime::Current().LiveComponentsIncludingHidden()) placed.insert(PlainClassName(typeid(*c)));
}

// What the play makes beyond what the built scenes make as they come up, each reached through
// the game's own code: the first stage's minute (map, monsters, their hit-point bars, damage
// numbers, the quest pointer), a toast, a chat line, each skill's cast, an equipped pet, the
// demon of the demon hunt and the arena's opponent.
void Play(tv::Runtime& runtime) {
  runtime.RunFor(60.0);
  ASSERT_TRUE(SystemMsgMgr::current && ChattingManager::current && SkillManager::current && Playermovement::current &&
              PetManager::current && ObjectSpawner::current && StageUIInfo::current);
  SystemMsgMgr::current->AddMsg("Complete!");
  ChattingManager::current->PrintMsg("hello");
  for (int skill = 0; skill < static_cast<int>(SkillManager::current->SkillPrefabs.size()); ++skill)
    SkillManager::current->CreateSkill(skill, 1.0, 3.0f, 1, &Playermovement::current->gameObject());
  PlayDataManager::SetEquipPet(0, 1);
  PetManager::current->PetSpawn();
  runtime.Step();
  // The demon hunt's start and the arena's, as their windows enter them.
  ObjectSpawner::current->StageStart(STAGETYPE::DEMON, 1);
  StageUIInfo::current->BossDemonSpawn();
  runtime.Step();
  const PVPINFO opponent;
  ObjectSpawner::current->StageStart(STAGETYPE::PVP, 1);
  StageUIInfo::current->PVPCharSpawn(&opponent);
  runtime.Step();
}

TEST(Placement, EveryComponentClassOfTheGameIsPlacedOrMadeWhilePlaying) {
  tv::Prefs().DeleteAll();
  tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
  std::set<std::string> placed;
  std::set<std::string> made;
  {
    tv::Runtime runtime;
    RegisterGameScenes();
    tv::Templates::ObserveInstantiations([&made](std::string_view path) { made.emplace(path); });
    for (const char* scene : {kBootSceneName, kLogoSceneName, kGameSceneName}) {
      tv::SceneManager::LoadScene(scene);
      runtime.Step();
      NotePlaced(placed);
    }
    Play(runtime);
    NotePlaced(placed);
    tv::Templates::ObserveInstantiations(nullptr);
    // What the scenes and the play made may be gone again (a cast's effects, a toast): each made
    // template is made once more to see what it holds.
    ASSERT_FALSE(made.empty());
    for (const std::string& path : made) {
      tv::GameObject* again = tv::Templates::Instantiate(path);
      ASSERT_NE(again, nullptr) << path;
      NotePlaced(placed);
      tv::Destroy(again);
      runtime.Step();
    }
  }
  tv::Device::ClearSystemLanguageOverride();

  const DeclaredClasses declared = DeclaredComponentClasses();
  ASSERT_GT(declared.components.size(), 100u) << "the class scan found too little to be right";
  std::vector<std::string> unplaced;
  for (const std::string& name : declared.components)
    if (!placed.contains(name) && !declared.bases.contains(name) && !kNotInAScene.contains(name)) unplaced.push_back(name);
  std::string list;
  for (const auto& name : unplaced) list += " " + name;
  EXPECT_TRUE(unplaced.empty()) << "placed nowhere:" << list;
  for (const auto& [name, why] : kNotInAScene) {
    EXPECT_TRUE(declared.components.contains(name)) << name << " is listed but is no component class";
    EXPECT_FALSE(placed.contains(name)) << name << " is listed as " << why << " but a scene or template holds it";
  }
}

}  // namespace
