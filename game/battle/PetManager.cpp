/*
 * Rebuilds the pets from the equipped ids, where -1 marks an empty slot. PetSpawn also replaces a
 * pet whose id has not changed, so it can be called after any change of equipment, while PetReset
 * empties the slots whatever is equipped.
 */
#include "game/battle/PetManager.h"

#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "game/battle/PetAI.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {
constexpr float kSpread = 2.0f;
}  // namespace

void PetManager::Awake() { current.Claim(this, "Not Single PetManager"); }

void PetManager::PetSpawn() {
  for (int slot = 0; slot < kSlots; ++slot) {
    const int id = PlayDataManager::GetEquipPet(slot);
    tv::Handle<tv::GameObject>& held = PetList[static_cast<size_t>(slot)];
    if (id == -1) {
      if (tv::GameObject* old = held.Get()) tv::Destroy(old);
      held.Reset();
      continue;
    }
    const auto prefab = tv::Resources::Load<tv::TemplateRef>("Pet/Model/" + tv::text::FormatInt(id));
    // Both offsets are taken from the world origin, so a pet lands within 2 units of it on either
    // axis.
    const float x = tv::Random::Range(-kSpread, kSpread);
    const float z = tv::Random::Range(-kSpread, kSpread);
    tv::GameObject* pet = prefab ? prefab->Instantiate({x, 0.0f, z}) : nullptr;
    if (!pet) continue;  // the missing template has been logged; the slot keeps what it had
    if (tv::GameObject* old = held.Get()) tv::Destroy(old);
    held = pet->handle();
    // PetDamage looks up the pet's damage factor by this index, which is 0 until set here.
    if (auto* ai = pet->GetComponent<PetAI>()) ai->petIndex = id;
  }
}

void PetManager::PetReset() {
  for (auto& held : PetList) {
    if (tv::GameObject* old = held.Get()) tv::Destroy(old);
    held.Reset();
  }
}
