/*
 * Holds the quest chain as two tables built on first use: the quests at even indexes and their
 * rewards at the odd index that follows each. Halving an index finds the entry in either table, so
 * both depend on their order. Texts are kept as message numbers and literal pieces and joined on
 * each call, which makes them follow the current LanguageMgr. The quest bar goes from a row to a
 * routine name and back to a row, and takes the kill target or the condition from there.
 */
#include "game/meta/QuestTable.h"

#include "game/localisation/LanguageMgr.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace quest_table {
namespace {

constexpr int kKillTitleMsg = 1272;
constexpr int kKillGoalMsg = 1273;
constexpr int kCompleteMsg = 1274;
constexpr int kBossMsg = 1290;
constexpr int kFightBossMsg = 1276;
constexpr int kStageMsg = 996;
constexpr int kDefeatBossMsg = 1291;
constexpr int kDungeonMsg = 1102;
constexpr int kClearDungeonMsg = 1292;

// A message number of 0 or more marks a message, -1 a literal. L keeps a view and not a copy, so
// it should be given string literals, which outlive the table.
TextPiece M(int message) { return {message, {}}; }
TextPiece L(std::string_view literal) { return {-1, literal}; }

int Best() { return PlayDataManager::GetMaxStageLevel(); }
int Flow() { return PlayDataManager::GetStageFlow(); }

// A slot reading -1 is empty. Read is a template argument, so each instantiation is a plain
// function without captures and fits the condition pointer of a row.
template <int Slots, int (*Read)(int)>
bool AnySlotHolds() {
  for (int s = 0; s < Slots; ++s)
    if (Read(s) != -1) return true;
  return false;
}

bool AnyRelicOwned() {
  for (int r = 0; r < 15; ++r)
    if (PlayDataManager::GetRelicsLevel(r) > 0) return true;
  return false;
}

// The condition is null, so a kill row must go to the kill loop and never have its condition
// called. The zero count in the text stands until that loop first writes the real one.
QuestRow Kills(int index, GoalKind kind) {
  return {index, {M(kKillTitleMsg)}, {M(kKillGoalMsg), L(kind == GoalKind::Kills40 ? " (0/40)" : " (0/10)")}, kind, nullptr};
}
QuestRow Goal(int index, std::vector<TextPiece> title, std::vector<TextPiece> goal, bool (*condition)()) {
  return {index, std::move(title), std::move(goal), GoalKind::Condition, condition};
}
// "8Stage Defeat the boss.": the digits go straight before the word.
std::vector<TextPiece> StageBoss(std::string_view stage) { return {L(stage), M(kStageMsg), L(" "), M(kDefeatBossMsg)}; }
std::vector<TextPiece> StageDungeon(std::string_view stage, int message) { return {L(stage), M(kStageMsg), L(" "), M(message)}; }

// The row at position p must have index 2p, as RowFor looks rows up by position and does not
// compare the index. Index 36 is read from position 18, so a row inserted or removed in the middle
// needs every later one renumbered, and its rewards with it.
std::vector<QuestRow> BuildRows() {
  using K = GoalKind;
  return {
      Kills(0, K::Kills10),
      Goal(2, {M(1097)}, {M(1275)}, [] { return PlayDataManager::GoldStateLevel(0) > 1; }),
      Goal(4, {M(kBossMsg)}, {M(kFightBossMsg)}, [] { return Best() > 0; }),
      Goal(6, {M(1089)}, {M(1277)},
           [] { return PlayDataManager::GetEquipItemLevel(0, 1) > 1 || PlayDataManager::GetEquipItemLevel(1, 1) > 1; }),
      Kills(8, K::Kills10),
      Goal(10, {M(kBossMsg), L(" 0")}, {M(kFightBossMsg)}, [] { return Best() > 1; }),
      Goal(12, {M(1278)}, {M(1279)}, AnySlotHolds<4, PlayDataManager::GetEquipSkill>),
      Kills(14, K::Kills10),
      Goal(16, {M(kBossMsg), L(" 1")}, {M(kFightBossMsg)}, [] { return Best() > 2; }),
      Goal(18, {M(1280)}, {M(1281)}, [] { return PlayDataManager::GetAchievements(6) > 0; }),
      Kills(20, K::Kills10),
      Goal(22, {M(kBossMsg), L(" 2")}, {M(kFightBossMsg)}, [] { return Best() > 3; }),
      Goal(24, {M(1282)}, {M(1283)}, [] { return PlayDataManager::GetAchievCU(0) > 0 || PlayDataManager::GetAchievCU(1) > 0; }),
      Kills(26, K::Kills10),
      Goal(28, {M(kBossMsg), L(" 3")}, {M(kFightBossMsg)}, [] { return Best() > 4; }),
      Goal(30, {M(1284)}, {M(1285)}, [] { return Flow() > 0; }),
      Goal(32, {M(831)}, {M(1286)}, [] { return PlayDataManager::RedGemStateLevel(0) > 1; }),
      Kills(34, K::Kills40),
      Goal(36, {M(kBossMsg), L(" 6")}, {M(kFightBossMsg)}, [] { return Best() > 6; }),
      Goal(38, {M(1112)}, {M(1287)}, [] { return PlayDataManager::GetSoulDunKill() != 0; }),
      Goal(40, {M(1103)}, {M(1288)}, [] { return PlayDataManager::GetBattlePass(1, 1) > 0; }),
      Goal(42, {M(1096)}, {M(1289)}, [] { return PlayDataManager::GetAchievements(12) > 0; }),
      Kills(44, K::Kills40),
      Goal(46, {M(kBossMsg)}, StageBoss("8"), [] { return Best() > 8; }),
      Goal(48, StageDungeon("2", kDungeonMsg), StageDungeon("2", kClearDungeonMsg), [] { return Flow() > 1; }),
      Kills(50, K::Kills40),
      Goal(52, {M(kBossMsg)}, StageBoss("13"), [] { return Best() > 13; }),
      Goal(54, {M(767)}, {M(1293)}, AnyRelicOwned),
      Goal(56, StageDungeon("3", kDungeonMsg), StageDungeon("3", kClearDungeonMsg), [] { return Flow() > 2; }),
      Kills(58, K::Kills40),
      Goal(60, {M(kBossMsg)}, StageBoss("17"), [] { return Best() > 17; }),
      Goal(62, {M(1294)}, {M(1295)}, AnySlotHolds<3, PlayDataManager::GetEquipPet>),
      Kills(64, K::Kills40),
      Goal(66, {M(kBossMsg)}, StageBoss("23"), [] { return Best() > 23; }),
      Goal(68, {M(1113)}, {M(1296)}, [] { return PlayDataManager::GetBestScore() > 0.0; }),
      Kills(70, K::Kills40),
      Goal(72, {M(kBossMsg)}, StageBoss("27"), [] { return Best() > 27; }),
      Goal(74, {M(1114)}, {M(1297)}, [] { return PlayDataManager::GetPVPRating() >= 0; }),
  };
}

Grant Gold(double amount) { return {GrantKind::Gold, amount}; }

// Position p holds the reward of index 2p + 1: 17 / 2 is 8, the ninth entry, with 100 gems and
// step 4. The last field is the pointer step for the quest that comes next, or -1 for none.
std::vector<RewardRow> BuildRewards() {
  using G = GrantKind;
  return {
      {1, {Gold(100)}, 0},
      {3, {Gold(100)}, 1},
      {5, {Gold(200), {G::EnhancementStone, 1000}}, 2},
      {7, {Gold(1000), {G::Clover, 1000}}, -1},
      {9, {Gold(100)}, 1},
      {11, {{G::Skill, 0}}, 3},
      {13, {Gold(3000)}, -1},
      {15, {Gold(3000)}, 1},
      {17, {{G::Gem, 100}}, 4},
      {19, {Gold(5000)}, -1},
      {21, {Gold(8000)}, 1},
      {23, {Gold(8000)}, 5},
      {25, {Gold(8000)}, -1},
      {27, {Gold(10000)}, 1},
      {29, {Gold(10000)}, 6},
      {31, {Gold(20000)}, 7},
      {33, {Gold(20000)}, -1},
      {35, {Gold(30000)}, 1},
      {37, {Gold(30000)}, 10},
      {39, {Gold(30000)}, 8},
      {41, {Gold(50000)}, 12},
      {43, {Gold(30000)}, -1},
      {45, {Gold(30000)}, 1},
      {47, {Gold(30000)}, 6},
      {49, {Gold(30000)}, -1},
      {51, {Gold(30000)}, 1},
      {53, {{G::Gem, 300}, Gold(30000)}, 9},
      {55, {Gold(50000)}, 6},
      {57, {Gold(30000)}, -1},
      {59, {Gold(30000)}, 1},
      {61, {{G::Pet, 0}}, 13},
      {63, {Gold(30000)}, -1},
      {65, {Gold(30000)}, -1},
      {67, {Gold(30000)}, 11},
      {69, {Gold(30000)}, -1},
      {71, {Gold(30000)}, -1},
      {73, {Gold(50000), {G::DuelTicket, 1}}, 15},
      {75, {Gold(50000)}, -1},
  };
}

std::string Msg(int index) {
  const LanguageMgr* language = LanguageMgr::current.Get();
  return language ? language->GetMsg(index) : std::string();
}

std::string Join(const std::vector<TextPiece>& pieces) {
  std::string text;
  for (const TextPiece& piece : pieces) text += piece.message >= 0 ? Msg(piece.message) : std::string(piece.literal);
  return text;
}

}  // namespace

const std::vector<QuestRow>& Rows() {
  // Built once and not changed afterwards, so pointers and references to rows stay valid; the goal
  // routine keeps such a reference across its waits.
  static const std::vector<QuestRow> rows = BuildRows();
  return rows;
}

const QuestRow* RowFor(int index) {
  if (!InChain(index)) return nullptr;
  // Integer division gives a quest in progress and its done state the same row: 36 and 37 both
  // lead to position 18.
  return &Rows()[static_cast<size_t>(index / 2)];
}

int KillTarget(const QuestRow& row) {
  switch (row.kind) {
    case GoalKind::Kills10: return 10;
    case GoalKind::Kills40: return 40;
    case GoalKind::Condition: break;
  }
  // Zero tells callers that the row has a condition and no kill count.
  return 0;
}

// Kill quests of one size share a name, while a condition quest gets its own from its index, such
// as "Quest12".
std::string RoutineName(const QuestRow& row) {
  switch (row.kind) {
    case GoalKind::Kills10: return "MonsterQuestLoop";
    case GoalKind::Kills40: return "MonsterQuestLoop40";
    case GoalKind::Condition: break;
  }
  return "Quest" + tv::text::FormatInt(row.index);
}

// Returns the first match, so "MonsterQuestLoop40" gives the row of index 34 whichever 40-kill
// quest is running. Only the kill target may be relied on for such a row, not its index or texts.
const QuestRow* RowForRoutine(std::string_view name) {
  for (const QuestRow& row : Rows())
    if (RoutineName(row) == name) return &row;
  return nullptr;
}

std::string KillGoalText(int kills, int target) {
  return Msg(kKillGoalMsg) + " (" + tv::text::FormatInt(kills) + "/" + tv::text::FormatInt(target) + ")";
}

std::string Title(const QuestRow& row, bool done) {
  std::string title = Join(row.title);
  if (done) title += " " + Msg(kCompleteMsg);
  return title;
}

std::string GoalText(const QuestRow& row, bool done) {
  const int target = KillTarget(row);
  // The stored text of a kill row reads zero, so a done one is written with its full count, such
  // as (40/40).
  if (done && target > 0) return KillGoalText(target, target);
  return Join(row.goal);
}

const RewardRow* RewardFor(int doneIndex) {
  static const std::vector<RewardRow> rewards = BuildRewards();
  // Both tests come before the lookup: an even index would otherwise halve to a valid position and
  // return the reward of a quest still in progress.
  if (!InChain(doneIndex) || !IsDone(doneIndex)) return nullptr;
  return &rewards[static_cast<size_t>(doneIndex / 2)];
}

// Skills and pets have no resource number and give -1; the quest bar shows them by item index.
int ResourceKindOf(GrantKind kind) {
  switch (kind) {
    case GrantKind::Gem: return 0;
    case GrantKind::Gold: return 1;
    case GrantKind::Clover: return 2;
    case GrantKind::EnhancementStone: return 4;
    case GrantKind::DuelTicket: return 11;
    case GrantKind::Skill:
    case GrantKind::Pet: break;
  }
  return -1;
}

// The pointer step of a quest is stored with the reward before it, at index - 1: for 12 that is
// reward 11 with step 3. Index 0 has no reward before it. For the remaining indexes, even and
// above 0, index - 1 is a done index in the chain, so RewardFor does not return null here.
int RestartStep(int index) {
  if (!InChain(index) || IsDone(index) || index == 0) return -1;
  return RewardFor(index - 1)->pointerStep;
}

}  // namespace quest_table
