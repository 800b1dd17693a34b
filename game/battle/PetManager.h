#pragma once
// Keeps the scene's pets matching the three pet slots.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"

class PetManager : public tv::Component {
 public:
  static constexpr int kSlots = 3;
  static inline tv::Current<PetManager> current;

  std::array<tv::Handle<tv::GameObject>, kSlots> PetList;

  void Awake() override;

  void PetSpawn();
  void PetReset();
};
