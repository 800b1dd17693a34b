#pragma once
// The lobby ranking window's router: passes the rows the ranking client receives to the list
// they belong to (element k of Rankobj is the list of servertype k).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "game/net/RankingManager.h"

class RankServerMain : public tv::Component {
 public:
  static inline tv::Current<RankServerMain> current;

  std::vector<tv::Handle<RankingManager>> Rankobj;  // 0 stage, 1 boss, 2 arena

  void Awake() override;
  void OnDestroy() override;

  void OnRecvInit(int index);
  void OnRecv(int winIndex, int index, std::uint8_t iconindex, const std::string& _name, std::int32_t _point);
  void OnRecv(int winIndex, int index, std::uint8_t iconindex, const std::string& _name, double _point);

 private:
  RankingManager* List(int index) const;
};

// Marks the lobby ranking window; it has no behaviour of its own.
class LobbyRankWindow : public tv::Component {};
