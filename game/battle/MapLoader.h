#pragma once
// Swaps the stage's map, sky and light colour behind a covering animation at every stage start.
// Theme maps follow the saved stage level in blocks of five; a fixed map number (the demon
// hunt's 199) loads "Map/" followed by that number.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

struct MapTheme {
  const char* folder;  // resource folder of the theme's six maps, named 0 to 5
  tv::Color light;
};

inline constexpr int kMapThemeCount = 4;
inline constexpr int kMapsPerTheme = 6;
inline constexpr std::array<MapTheme, kMapThemeCount> kMapThemes = {{
    {"Map/Forest/", {1.0f, 0.96f, 0.83f, 1.0f}},
    {"Map/Desert/", {1.0f, 0.96f, 0.83f, 1.0f}},
    {"Map/Winter/", {0.7f, 0.8f, 0.8f, 1.0f}},
    {"Map/Fire/", {0.7f, 0.8f, 0.8f, 1.0f}},
}};

// The theme of a saved stage level: (level / 5) mod 4, both truncating toward zero, so that
// levels of -5 and below give a negative theme.
int MapThemeIndex(int stageLevel);

class MapLoader : public tv::Component {
 public:
  static constexpr float kCoverLead = 0.5f;   // seconds before the map changes
  static constexpr float kCoverTail = 1.0f;   // seconds the cover stays after the change

  tv::Handle<tv::GameObject> OpenAnim;
  tv::Handle<tv::GameObject> Mapobj;
  int mapNum = -1;
  tv::Handle<tv::Light> MapLight;
  tv::Handle<tv::Skybox> m_skyBox;
  std::vector<std::shared_ptr<tv::Material>> SkyBoxList;

  // mapIndex -1: a map of the saved stage level's theme; 0 or more: the fixed map of that number.
  void OnRefresh(int mapIndex);
  void RandomRefresh();

 private:
  tv::Routine Loop();
};
