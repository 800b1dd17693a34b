#pragma once
// The sign-in scene's start while no games-services sign-in is wired: a device that holds
// local progress goes straight on, a new one is given the starting values first; either way
// the battle scene loads behind the overlay.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class LocalLogin : public tv::Component {
 public:
  tv::Handle<tv::Text> ServerMsgText;

  void Start() override;
};
