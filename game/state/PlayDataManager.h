#pragma once
// The player's progress. Every value lives under its own key in the encrypted store and is
// read and written there on each call: no copy is held in memory, so a value changed by the
// data-server client's record load is seen at once by every screen.
//
// Most operations only touch the store and are static, so a server client or a test can use
// them before (or without) a live manager; callers still reach them through `current`.
// Economy values belong to checksum groups: a guarded write checks its group's stored sum
// first and refuses the write (returning false) when the sum does not match.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "game/state/ItemData.h"

namespace tv {
class Text;
}

class PlayDataManager : public tv::Component {
 public:
  static inline tv::Current<PlayDataManager> current;

  // Record version; the data-server client sends it with its first save request.
  static constexpr std::int16_t PVersion = 3;
  static constexpr int CombCount = 5;
  // Equipment items of a type are indexed 1 to 28. Index 28 is made only by combining copies of
  // 27; it lies outside the checksum sums (which cover 0 to 27, as existing stores hold them).
  static constexpr int EquipMaxCount = 28;
  static constexpr int EquipMaxLevel = 100;
  static constexpr int SkillMaxCount = 20;
  static constexpr int PetMaxCount = 28;

  // Checksum groups: "goods" + 0..8 over integer values, "goodsdb" over the double currencies.
  static constexpr int GoodsGroupCount = 9;
  // "Ban" codes beyond the group numbers.
  static constexpr int BanDoubleGroup = 99;
  static constexpr int BanServerOrder = 101;

  PlayDataManager() = default;

  void Awake() override;
  void OnDestroy() override;

  // Scratch list of the legacy 60-slot operations.
  std::vector<int> SortTmpList;
  // 0.01 x the summed levels of costumes 0..3; recomputed by AddSkinLv and at start-up.
  double CloverBonus = 0.0;

  // ---- First run and record load ----
  // Starting kit of a new account; does nothing when it already exists.
  void BaseSetting();
  // Writes every checksum sum from the values now stored, then equips the best owned items.
  void defaultCharactor();
  // Puts the player on the highest normal stage reached.
  static void defaultLoadSetting();
  void CloverBonusState();
  static int GetMaxServerNum() { return 3; }

  // ---- Identity, server, play time ----
  static std::string GetUserName();
  static void SetUserName(std::string_view name);
  static std::string GetEmail();
  static void SetEmail(std::string_view mail);
  static int GetSN();
  static void SetSN(int sn);
  static int GetDataServerNum();
  static void SetDataServerNum(int data);
  static std::int16_t GetSaveFileVr();
  static void SetSaveFileVr(int data);
  static int GetPlayTime();
  static void AddPlayTime();

  // ---- Gems and purchases ----
  static int GetGem();
  // Checks groups 1 and 0 before writing either: the lifetime totals and the gems change
  // together or not at all. False when refused.
  static bool AddGem(int val);
  // False when the gems are short or the guard refuses the payment.
  static bool BuyGem(int price);
  static int GetAllGem();
  static bool AddAllGem(int data);
  static int GetAllSpendGem();
  static bool AddAllSpendGem(int data);
  static int GetCashBuy();
  static bool AddCashBuy(int data);
  static bool GetGemDouble();
  static void SetGemDouble();

  // ---- Double-valued currencies ----
  static double GetGold();
  std::string GetGoldText();
  static bool AddGold(double val);
  static double GetClover();
  std::string GetCloverText();
  static bool AddClover(double val);
  static double GetRevamp();
  std::string GetRevampText();
  static bool AddRevamp(double val);
  static double GetSkillPoint();
  std::string GetSkillPointText();
  static bool AddSkillPoint(double val);
  static double GetPetPoint();
  std::string GePetPointText();
  static bool AddPetPoint(double val);
  static double GetRedGem();
  std::string GetRedGemText();
  static void AddRedGem(double val);
  static void ClearRedGem();
  // One guarded step over gold, clover and experience (and, on a level-up, the level).
  bool AddGoldCloverExp(double gold, double clover, int exp);

  // ---- Level and experience ----
  static int GetLevel();
  static bool AddLevel();
  static int GetExp();
  // Unguarded itself: only AddGoldCloverExp calls it, inside its own guarded step.
  void AddExp(int val);

  // ---- Stages and quests ----
  static int GetStageLevel();
  // The stored stage level never drops below 0.
  static void SetStageLevel(int index);
  static void AddStageLevel();
  static void DieStageLevel();
  static void DownStageLevel();
  static int GetMaxStageLevel();
  static bool AddMaxStageLevel();
  static int GetStageFlow();
  static bool AddStageFlow(int stagelevel);
  static int GetQuestId();
  static bool AddQuest();
  static int GetSoulDunKill();
  static void AddSoulDunKill();

  // ---- Energy, web-clock values, daily counters ----
  static int GetEnergy();
  // Adds data (negative spends).
  static bool SetEnergy(int data);
  static bool SetEnergyDirect(int data);
  static int GetEnergySeond();
  static void SetEnergySeond(int data);
  static void AddEnergySeond(int data);
  static std::string GetOldLoginTime();
  static void SetOldLoginTime(std::string_view timedata);
  static int GetTodayData();
  // On a new day of the month: the daily clears, then the guarded day write.
  static bool SetTodayData(int data);
  static void DayMonsterKillClear();
  static void ShophaveDayClear();
  // Banks offline minutes, at most 480 in all.
  static void AddRewardSeond(int data);
  static int GetDayMonsterKill();
  static void AddDayMonsterKill();
  static int GetTimeRewardSeond();
  static void ClearRewardSeond();

  // ---- Tickets ----
  static int GetSkipTicketCount();
  static bool AddSkipTicketCount(int add);
  static int GetDevilTicketCount();
  static bool AddDevilTicketCount(int add);
  static int GetPVPTicketCount();
  static bool AddPVPTicketCount(int add);

  // ---- Mission pass: type 0 day, 1 level, 2 gem; pass 0 bought track, 1 free track ----
  static int GetBattlePass(int type, int pass);
  static bool AddBattlePass(int type, int pass);
  static bool ClearDayBattlePass();

  // ---- Shop flags ("ShopHave", 64 bits) ----
  static bool GetShophave(int index);
  static void SetShophave(int index);
  static bool CheckData(int index, long long data);
  static int GetShopBuyCount(int type);
  static bool AddShopBuyCount(int type);
  static bool GetBuffInfinit();
  static bool AddBuffInfinit();

  // ---- Ad buffs and costumes ----
  static int GetBuff(int index);
  static void SetBuff(int index, int data);
  static int GetCurrentSkinIndex();
  static void SetCurrentSkinIndex(int skin);
  static int GetSkinLv(int index);
  bool AddSkinLv(int index);

  // ---- Equipment: type 0..2, index 0..27 ----
  static int GetEquipSlot(int Type);
  void SetEquipSlot(int Type, int data);
  static int GetEquipItem(int Type, int index);
  static bool SetEquipItem(int Type, int index, int data);
  static bool AddEquipItem(int Type, int index);
  static bool CombEquipItem(int Type, int index);
  // Random-box batches only, between IsEquipRandomCheck and SetEquipRandomSave.
  static void AddEquipItemNon(int Type, int index);
  static int GetEquipItemLevel(int Type, int index);
  static bool AddEquipItemLevel(int Type, int index);
  static bool IsEquipRandomCheck(int Type);
  static void SetEquipRandomSave(int Type);
  static int GetUpgradeLevel(int Type, int index);
  static void AddUpgradeLevel(int Type, int index);
  // Legacy 60-slot item codes of the old gem draw.
  static bool FindEmptySlotAdd(int Type, int data);
  static int GetEmptyItemSlotCheck(int Type);

  // ---- Skills (index 0..19, group 5) and pets (index 0..27, group 6) ----
  static int GetEquipSkill(int index);
  static void SetEquipSkill(int index, int skill);
  static int GetSkillItem(int index);
  static bool AddSkillItem(int index);
  static bool DownSkillItem(int index, int data);
  static void AddSkillItemNon(int index);
  static int GetSkillLvItem(int index);
  static bool AddSkillLvItem(int index);
  static int GetEquipPet(int index);
  static void SetEquipPet(int index, int skill);
  static int GetPetItem(int index);
  static bool AddPetItem(int index);
  static bool DownPetItem(int index, int data);
  static void AddPetItemnon(int index);
  static int GetPetLvItem(int index);
  static bool AddPetLvItem(int index);

  // ---- Upgrades and relics ----
  static int GoldStateLevel(int type);
  static bool GoldStateLevelAdd(int type);
  static int RedGemStateLevel(int type);
  static bool RedGemStateLevelAdd(int type);
  static int GetRelicsLevel(int type);
  static bool RelicsLevelAdd(int type);
  static int GetRelicsCount(int type);
  static bool RelicsCountAdd(int type);
  static bool RelicsCountMin(int type);

  // ---- Achievements: type 0..12 ----
  static int GetAchievements(int type);
  static bool AddAchievements(int type);
  static bool AddAchievements10(int type);
  static bool AddAchievements50(int type);
  static int GetAchievCU(int type);
  static bool AddAchievCU(int type, int Adddata);
  static int GetAchievementsUpCount(int index);
  static std::string GetAchievementsName(int index);
  // True when a step was due and its bookkeeping was written; the caller grants the reward.
  static bool GetAchievementsReward(int type);

  // ---- Demon-hunt scores and rankings ----
  static double GetBestScore();
  std::string GetBestScoreText();
  static void SetBestScore(double data);
  static void SetBestScoreSend(int data);
  static bool GetBestScoreSend();
  static double GetCurretScore();
  std::string GetCurrentScoreText();
  static void SetCurrentScore(double data);
  static int GetStageRanking();
  static void SetStageRanking(int data);
  static int GetBossRanking();
  static void SetBossRanking(int data);
  static int GetPVPRanking();
  static void SetPVPRanking(int data);
  static int GetPVPRating();
  static void SetPVPRating(int data);

  // ---- Checksum groups and suspension ----
  static int GetGoodsIntDataAll(int type);
  static void SetGoodsIntDataAll(int type);
  static bool IsGoodsIntDataAll(int type);
  static int GetGoodsDoubleDataAll();
  static void SetGoodsDoubleDataAll();
  static bool IsGoodsDoubleDataAll();
  static void FirstAllDataSet();
  static void BanthisAll(int num);
  static bool IsBanCheck();
  static void BanCheck();

  // Rule operations (stat totals, prices, rewards, big-number text).
#include "game/state/PlayDataManagerRules.inc"
};
