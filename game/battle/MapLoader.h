#pragma once
// Shows the stage's map. A stand-in that remembers the map asked for (199 the demon's, -1 the
// one the stage level selects), until the map work replaces it.
#include "engine/core/Component.h"

class MapLoader : public tv::Component {
 public:
  void OnRefresh(int mapIndex) {
    lastRefresh = mapIndex;
    ++refreshes;
  }

  int lastRefresh = -2;
  int refreshes = 0;
};
