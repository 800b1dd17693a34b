#pragma once
// The stage maps are content: each map template ("Map/Forest/0" ... "Map/Fire/5", and the
// demon hunt's "Map/199") is built from a JSON file under the data folder's "maps/"
// (data/maps/README.md describes the format). Every piece is an obstacle on the layer "Col".
#include <string_view>

#include "engine/core/GameObject.h"

inline constexpr int kColLayer = 8;  // obstacles that fade when they hide the hero
inline constexpr const char* kColLayerName = "Col";
inline constexpr int kDemonMapNumber = 199;

// Names the layer "Col" and registers the map templates; safe to call again.
void RegisterMapTemplates();
// Builds the pieces of one map file's text under `root`; false (logged with `origin`) when the
// text is not a map. A malformed piece is logged and left out; the others are built.
bool BuildMapFromText(tv::GameObject& root, std::string_view text, std::string_view origin);
