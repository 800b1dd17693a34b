#pragma once
// The arena's versus window. A stand-in that keeps the opponent's name and look, until the
// arena work replaces it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class BattleVSUIWindow : public tv::Component {
 public:
  void OnStartWindow(const std::string& name, int skin, tv::GameObject* opponent) {
    (void)opponent;
    shownName = name;
    shownSkin = skin;
    gameObject().SetActive(true);
  }

  std::string shownName;
  int shownSkin = 0;
};
