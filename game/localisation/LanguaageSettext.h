#pragma once
// Puts one message into the Text on its own object when the object comes alive (Awake), for the
// fixed labels of a scene. It acts once: a later language change shows the next time the object
// is created. Add the Text first and pass the index on creation, so both are there at Awake:
//   label->AddComponent<tv::Text>();
//   label->AddComponent<LanguaageSettext>(57);
#include "engine/core/Component.h"

class LanguaageSettext : public tv::Component {
 public:
  LanguaageSettext() = default;
  explicit LanguaageSettext(int index) : index(index) {}

  int index = 0;

  void Awake() override;
};
