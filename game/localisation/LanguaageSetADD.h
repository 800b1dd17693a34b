#pragma once
// Like LanguaageSettext, with fixed text put in front of the message:
//   label->AddComponent<LanguaageSetADD>(1241, "3");   // "3 Step"
#include <string>

#include "engine/core/Component.h"

class LanguaageSetADD : public tv::Component {
 public:
  LanguaageSetADD() = default;
  explicit LanguaageSetADD(int index, std::string frontst = std::string())
      : index(index), frontst(std::move(frontst)) {}

  int index = 0;
  std::string frontst;

  void Awake() override;
};
