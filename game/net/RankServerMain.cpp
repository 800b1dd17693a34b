/*
 * Hands ranking rows to the list at the given position: RankServer calls OnRecvInit once per
 * reply, then OnRecv per row, and a position without a list is ignored.
 */
#include "game/net/RankServerMain.h"

void RankServerMain::Awake() { current.Claim(this, "Not Single RankServerMain"); }

void RankServerMain::OnDestroy() { current.Release(this); }

RankingManager* RankServerMain::List(int index) const {
  // The sign is tested before the cast, since -1 as size_t would be a huge number.
  if (index < 0 || static_cast<size_t>(index) >= Rankobj.size()) return nullptr;
  return Rankobj[static_cast<size_t>(index)].Get();
}

void RankServerMain::OnRecvInit(int index) {
  if (RankingManager* list = List(index)) list->Init();
}

void RankServerMain::OnRecv(int winIndex, int index, std::uint8_t iconindex, const std::string& _name,
                            std::int32_t _point) {
  if (RankingManager* list = List(winIndex)) list->OnRecv(index, iconindex, _name, _point);
}

void RankServerMain::OnRecv(int winIndex, int index, std::uint8_t iconindex, const std::string& _name,
                            double _point) {
  if (RankingManager* list = List(winIndex)) list->OnRecv(index, iconindex, _name, _point);
}
