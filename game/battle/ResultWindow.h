#pragma once
// The stage result window. A stand-in that remembers which result was opened, until the
// result-window work replaces it (grants and their window come with it).
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "game/battle/StageType.h"

class ResultWindow : public tv::Component {
 public:
  static inline tv::Current<ResultWindow> current;

  void Awake() override { current.Claim(this, "Not Single ResultWindow"); }
  void ResultOpen(STAGETYPE type) {
    lastOpened = type;
    ++opened;
  }

  STAGETYPE lastOpened = STAGETYPE::NORMAL;
  int opened = 0;
};
