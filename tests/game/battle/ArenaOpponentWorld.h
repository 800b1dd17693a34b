#pragma once
// A battle stage with arena opponents made by hand: an opponent set up from a snapshot, and
// stand-ins on the hero's side that only carry hit points.
#include "game/battle/PlayerNetWork.h"
#include "tests/game/battle/BattleWorld.h"

class ArenaOpponentWorld : public BattleWorld {
 protected:
  // An opponent object with hit points, set up from `info`, standing at the origin.
  PlayerNetWork& MakeOpponent(const PVPINFO& info) {
    tv::GameObject* object = tv::GameObject::Create("Opponent");
    object->SetTag("Enemy");
    object->AddComponent<HealthObject>();
    auto* opponent = object->AddComponent<PlayerNetWork>();
    opponent->Init(info);
    return *opponent;
  }
  // A fighter of the hero's side with `hp` hit points at `at`.
  tv::GameObject* Dummy(tv::Vector3 at, double hp = 1000.0) {
    tv::GameObject* object = tv::GameObject::Create("Dummy");
    object->SetTag("Player");
    object->transform().SetPosition(at);
    object->AddComponent<HealthObject>()->InitHp(hp);
    return object;
  }
};
