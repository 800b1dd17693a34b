// Every component class the game declares must be met by a player: placed in one of the built
// scenes or in a template the game instantiates, or listed below as made at run time. A class
// built but placed nowhere is code no player can reach; this test names it.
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
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "game/scenes/GameScenes.h"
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

TEST(Placement, EveryComponentClassOfTheGameIsPlacedOrMadeWhilePlaying) {
  tv::Prefs().DeleteAll();
  tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
  std::set<std::string> placed;
  {
    tv::Runtime runtime;
    RegisterGameScenes();
    for (const char* scene : {kBootSceneName, kLogoSceneName, kGameSceneName}) {
      tv::SceneManager::LoadScene(scene);
      runtime.Step();
      NotePlaced(placed);
    }
    for (const std::string& path : tv::Templates::Paths()) {
      tv::GameObject* made = tv::Templates::Instantiate(path);
      ASSERT_NE(made, nullptr) << path;
      NotePlaced(placed);
      tv::Destroy(made);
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
