// The checksum groups: each group's stored sum is compared with a fresh sum of its values before
// any guarded write; a mismatch means a value was changed outside the game's own operations.
#include <cstdint>

#include "base/Log.h"
#include "game/net/DataServer.h"
#include "game/shell/LobbyMsg.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PlayDataStore.h"
#include "game/state/SecurityPrefs.h"
#include "platform/text/NumberText.h"

using PlayDataStore::Key;

namespace {

constexpr int kAchievementCount = 13;

// Sums wrap around at 32 bits; unsigned arithmetic keeps that defined.
class WrapSum {
 public:
  void Add(int v) { sum_ += static_cast<std::uint32_t>(v); }
  int value() const { return static_cast<int>(sum_); }

 private:
  std::uint32_t sum_ = 0;
};

// Indexes 0 to 27: index 28 stays outside the sums that existing stores already hold.
void AddEquipmentType(WrapSum& sum, int type) {
  for (int i = 0; i < PlayDataManager::EquipMaxCount; ++i) {
    sum.Add(PlayDataManager::GetEquipItem(type, i));
    sum.Add(PlayDataManager::GetEquipItemLevel(type, i));
  }
}

std::string SumKey(int type) { return Key("goods", type); }
constexpr std::string_view kDoubleSumKey = "goodsdb";
constexpr std::string_view kBanKey = "Ban";

// A store that has never had its starting values (a fresh device, before the sign-in has written
// the starting kit or loaded a record) holds no sums yet: that is no sign of tampering. Its sums
// are written from the values now there, so the first guarded write neither fails nor suspends
// a new player. The starting kit itself stays absent, so the sign-in still restores an existing
// account's record.
void WriteFirstSumsIfNeverStarted(std::string_view sumKey) {
  if (SecurityPrefs::HasKey(sumKey)) return;
  if (PlayDataManager::GetEquipItem(0, 1) != -1) return;
  // The sums are only ever written all together; one present means they were deleted singly.
  if (SecurityPrefs::HasKey(kDoubleSumKey)) return;
  for (int g = 0; g < PlayDataManager::GoodsGroupCount; ++g)
    if (SecurityPrefs::HasKey(SumKey(g))) return;
  tv::Log::Info("PlayDataManager: first start, checksum sums written");
  PlayDataManager::FirstAllDataSet();
}

}  // namespace

int PlayDataManager::GetGoodsIntDataAll(int type) {
  WrapSum sum;
  switch (type) {
    case 0:
      sum.Add(GetGem());
      sum.Add(GetLevel());
      sum.Add(GetMaxStageLevel());
      sum.Add(GetStageFlow());
      sum.Add(GetQuestId());
      sum.Add(GetEnergy());
      sum.Add(GetTodayData());
      sum.Add(GetSkipTicketCount());
      sum.Add(GetDevilTicketCount());
      sum.Add(GetPVPTicketCount());
      for (int passType = 0; passType < 3; ++passType)
        for (int track = 0; track < 2; ++track) sum.Add(GetBattlePass(passType, track));
      sum.Add(GetCashBuy());
      break;
    case 1:
      for (int t = 0; t < kAchievementCount; ++t) {
        sum.Add(GetAchievements(t));
        sum.Add(GetAchievCU(t));
      }
      sum.Add(GetAllGem());
      sum.Add(GetAllSpendGem());
      break;
    case 2:
      for (int t = 0; t < 8; ++t) sum.Add(GoldStateLevel(t));
      for (int t = 0; t < 6; ++t) sum.Add(RedGemStateLevel(t));
      for (int i = 0; i < 8; ++i) sum.Add(GetSkinLv(i));
      break;
    case 3:
      for (int t = 0; t < 26; ++t) sum.Add(GetRelicsLevel(t));
      for (int t = 15; t < 26; ++t) sum.Add(GetRelicsCount(t));
      break;
    case 4:
      AddEquipmentType(sum, 0);
      break;
    case 5:
      for (int i = 0; i < SkillMaxCount; ++i) {
        sum.Add(GetSkillItem(i));
        sum.Add(GetSkillLvItem(i));
      }
      break;
    case 6:
      for (int i = 0; i < PetMaxCount; ++i) {
        sum.Add(GetPetItem(i));
        sum.Add(GetPetLvItem(i));
      }
      break;
    case 7:
      AddEquipmentType(sum, 1);
      break;
    case 8:
      AddEquipmentType(sum, 2);
      break;
    default:
      return 0;
  }
  return sum.value();
}

void PlayDataManager::SetGoodsIntDataAll(int type) { SecurityPrefs::SetInt(SumKey(type), GetGoodsIntDataAll(type)); }

bool PlayDataManager::IsGoodsIntDataAll(int type) {
  const std::string sumKey = SumKey(type);
  WriteFirstSumsIfNeverStarted(sumKey);
  if (GetGoodsIntDataAll(type) == SecurityPrefs::GetInt(sumKey, -1)) return true;
  BanthisAll(type);
  return false;
}

int PlayDataManager::GetGoodsDoubleDataAll() {
  // Added in this order in double precision, then cut toward zero with saturation.
  const double s = ((((GetGold() + GetClover()) + GetRevamp()) + GetSkillPoint()) + GetPetPoint());
  WrapSum sum;
  sum.Add(tv::text::SaturatingToInt(s));
  sum.Add(GetExp());
  return sum.value();
}

void PlayDataManager::SetGoodsDoubleDataAll() { SecurityPrefs::SetInt(kDoubleSumKey, GetGoodsDoubleDataAll()); }

bool PlayDataManager::IsGoodsDoubleDataAll() {
  WriteFirstSumsIfNeverStarted(kDoubleSumKey);
  if (GetGoodsDoubleDataAll() == SecurityPrefs::GetInt(kDoubleSumKey, -1)) return true;
  BanthisAll(BanDoubleGroup);
  return false;
}

void PlayDataManager::FirstAllDataSet() {
  for (int g = 0; g < GoodsGroupCount; ++g) SetGoodsIntDataAll(g);
  SetGoodsDoubleDataAll();
}

bool PlayDataManager::IsEquipRandomCheck(int Type) { return IsGoodsIntDataAll(PlayDataStore::EquipGroup(Type)); }

void PlayDataManager::SetEquipRandomSave(int Type) { SetGoodsIntDataAll(PlayDataStore::EquipGroup(Type)); }

void PlayDataManager::BanthisAll(int num) {
  tv::Log::Warning("PlayDataManager: account suspended, code " + tv::text::FormatInt(num));
  SecurityPrefs::SetInt(kBanKey, num);
  if (DataServer* server = DataServer::current.Get()) server->SN_USER_BAN_REQ_SEND(static_cast<unsigned char>(num));
}

bool PlayDataManager::IsBanCheck() { return SecurityPrefs::GetInt(kBanKey, -1) >= 0; }

void PlayDataManager::BanCheck() {
  if (!IsBanCheck()) return;
  LobbyMsg* box = LobbyMsg::current.Get();
  if (!box) return;
  box->OnTextMsg("Suspended account");
  box->GameFailed();
}
