#pragma once
// One status frame of the lobby: the network type (text and icon pair) and the battery level
// (text and fill image), refreshed by the connectivity loop.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class WifiUIFrame : public tv::Component {
 public:
  tv::Handle<tv::Text> WifiText;
  // [0] is shown while the network is reachable, [1] while it is not.
  std::array<tv::Handle<tv::GameObject>, 2> WifiIcon;
  tv::Handle<tv::Text> batteryLevelText;
  tv::Handle<tv::Image> batteryLevelImg;

  // state: 0 not reachable, 1 carrier data, 2 local network; other values change nothing.
  void WIFIRefresh(int state);
  // level 0..1, negative when the device cannot tell.
  void BattertyLevel(float level);
};
