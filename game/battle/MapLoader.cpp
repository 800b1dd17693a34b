/*
 * Runs the map change as one coroutine. OnRefresh stores the requested number, raises the cover
 * and starts Loop, which waits, picks a sky, works out a template path, replaces the map object
 * and lowers the cover. A mapNum of 0 or more names the map directly; a negative one leaves the
 * choice to the saved stage level, read only after the lead wait.
 */
#include "game/battle/MapLoader.h"

#include "base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

// Level 37 gives 37 / 5 = 7, then 7 % 4 = 3, the Fire theme; level 20 wraps round to 0, Forest.
int MapThemeIndex(int stageLevel) { return (stageLevel / 5) % kMapThemeCount; }

void MapLoader::OnRefresh(int mapIndex) {
  mapNum = mapIndex;
  if (tv::GameObject* cover = OpenAnim.Get()) cover->SetActive(true);
  StartCoroutine("Loop", Loop());
}

void MapLoader::RandomRefresh() {
  if (SkyBoxList.empty()) {
    tv::Log::Error("MapLoader: no sky to choose from");
    return;
  }
  const int pick = tv::Random::Range(0, static_cast<int>(SkyBoxList.size()));
  if (tv::Skybox* sky = m_skyBox.Get()) sky->material = SkyBoxList[static_cast<size_t>(pick)];
}

tv::Routine MapLoader::Loop() {
  co_await tv::WaitForSeconds{kCoverLead};
  RandomRefresh();

  std::string path;
  const int stageLevel = PlayDataManager::GetStageLevel();
  if (mapNum < 0) {
    const int theme = MapThemeIndex(stageLevel);
    // A negative theme (saved levels of -5 and below) has no maps: the map in place stays.
    if (theme >= 0) {
      const MapTheme& look = kMapThemes[static_cast<size_t>(theme)];
      path = look.folder + tv::text::FormatInt(tv::Random::Range(0, kMapsPerTheme));
      if (tv::Light* light = MapLight.Get()) light->color = look.light;
    }
  } else {
    path = "Map/" + tv::text::FormatInt(mapNum);
  }

  if (!path.empty()) {
    // An empty path skips this block, so the old map is destroyed only when a replacement was
    // chosen. If the template cannot be instantiated, Mapobj becomes an empty handle and the next
    // change has nothing to destroy.
    if (tv::GameObject* old = Mapobj.Get()) tv::Destroy(old);
    tv::GameObject* map = tv::Templates::Instantiate(path);
    Mapobj = map ? map->handle() : tv::Handle<tv::GameObject>();
  }

  co_await tv::WaitForSeconds{kCoverTail};
  if (tv::GameObject* cover = OpenAnim.Get()) cover->SetActive(false);
}
