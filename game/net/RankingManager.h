#pragma once
// One ranking list (stage, boss or arena): the player's own row and place beside the row slots.
// Each time it is shown it refreshes the own row and asks the ranking client for fresh rows;
// the reply rebuilds the slots completely.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "game/net/RankFrame.h"

class RankingManager : public tv::Component {
 public:
  tv::Handle<RankFrame> PlayerInfo;
  tv::Handle<tv::Text> PlayerRankText;
  int servertype = 0;  // 0 stage, 1 boss, 2 arena
  std::vector<tv::Handle<RankFrame>> rankArray;

  void OnEnable() override;

  // Hides every row slot and refreshes the own row.
  void Init();
  // Fills row slot `index` and shows it; an index outside the slots is ignored.
  void OnRecv(int index, std::uint8_t iconindex, const std::string& _name, std::int32_t _point);
  void OnRecv(int index, std::uint8_t iconindex, const std::string& _name, double _point);
  void PlayerRefresh();
};
