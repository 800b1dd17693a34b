/*
 * Builds two ranking messages from the player's current state: one registers the account, the
 * other reports an arena result with the combat values behind it. The order and type of the pushes
 * form the message layout, so neither may change on one side alone. The packets are returned
 * unsent.
 */
#include "game/net/RankRequests.h"

#include <cstdint>

#include "game/net/corrow/PROTOCOL.h"
#include "game/state/PlayDataManager.h"

namespace rank_requests {
namespace {

// Goes through unsigned to keep the lowest 8 bits: 300 becomes 44 and -1 becomes 255.
std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu); }

// Gives 0 when there is no PlayDataManager, so the packet still carries all its fields.
double Total(POWERTYPE type) {
  PlayDataManager* data = PlayDataManager::current.Get();
  return data ? data->GetTotalState(type) : 0.0;
}

// Costumes from 9 on are registered as the first costume.
constexpr int kRegisteredCostumes = 9;
constexpr int kPadSlots = 4;

}  // namespace

Corrow::PooledPacket FirstRequest() {
  Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::RANK_FIRST_REQ);
  packet->push(std::int32_t{PlayDataManager::GetSN()});
  packet->push(std::string_view(PlayDataManager::GetUserName()));
  const std::uint8_t costume = LowByte(PlayDataManager::GetCurrentSkinIndex());
  // The test sees the low byte, so an index of -1 arrives as 255 and is sent as 0.
  packet->push(static_cast<std::uint8_t>(costume >= kRegisteredCostumes ? 0 : costume));
  // Keeps the low 16 bits: 70000 is sent as 4464, and 40000 as -25536 in the signed field.
  packet->push_int16(static_cast<std::int16_t>(static_cast<std::uint16_t>(PlayDataManager::GetCashBuy() & 0xFFFF)));
  return packet;
}

Corrow::PooledPacket ArenaRecordRequest(bool Winlose) {
  Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::RANK_PVP_REG_REQ);
  packet->push(static_cast<std::uint8_t>(Winlose ? 1 : 0));
  packet->push(LowByte(PlayDataManager::GetCurrentSkinIndex()));
  packet->push(LowByte(PlayDataManager::GetEquipSlot(0)));
  packet->push(LowByte(PlayDataManager::GetEquipSlot(1)));
  // The term is formed in double, rounded to single, and 2 is added in single precision.
  const float speedTerm = static_cast<float>(0.1 * Total(POWERTYPE::ATKSPEED_HERO));
  // A total of 5 gives a term of 0.5 and a sent value of 2.5.
  packet->push(static_cast<float>(speedTerm + 2.0f));
  PlayDataManager* data = PlayDataManager::current.Get();
  packet->push(data ? data->GetPlayerTotalHp() : 0.0);
  packet->push(Total(POWERTYPE::BASEDAM_HERO) * Total(POWERTYPE::BASEDAMPER_HERO));
  packet->push(Total(POWERTYPE::CRIPER_HERO));
  packet->push(Total(POWERTYPE::SCRIPER_HERO));
  packet->push(Total(POWERTYPE::PENPER_HERO));
  packet->push(Total(POWERTYPE::CRIDAM_HERO));
  packet->push(Total(POWERTYPE::SCRIDAM_HERO));
  packet->push(Total(POWERTYPE::PENDAM_HERO));
  for (int slot = 0; slot < kPadSlots; ++slot) packet->push(LowByte(PlayDataManager::GetEquipSkill(slot)));
  // The levels follow in the same slot order as the skills, each looked up by the full skill
  // number and not by the byte sent above.
  for (int slot = 0; slot < kPadSlots; ++slot)
    packet->push(LowByte(PlayDataManager::GetSkillLvItem(PlayDataManager::GetEquipSkill(slot))));
  return packet;
}

}  // namespace rank_requests
