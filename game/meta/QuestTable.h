#pragma once
// The quest chain's fixed data: the 38 quests with their texts, goals and rewards, and the
// pointer step that leads the player to each quest's controls.
//
// One stored integer says where the player stands: quest q is in progress at index 2q and done,
// with its reward waiting, at 2q + 1; any index outside 0 to 75 means the chain is over.
#include <string>
#include <string_view>
#include <vector>

namespace quest_table {

inline constexpr int kQuestCount = 38;
inline constexpr int kLastIndex = 2 * kQuestCount - 1;  // 75: the last quest, done

// True for 0..75; false for every index past the end of the chain and every negative one.
constexpr bool InChain(int index) { return static_cast<unsigned>(index) <= static_cast<unsigned>(kLastIndex); }
constexpr bool IsDone(int index) { return index % 2 != 0; }

// A piece of a shown text: a message of the catalogue, or a fixed literal when message is -1.
struct TextPiece {
  int message = -1;
  std::string_view literal;
};

enum class GoalKind { Kills10, Kills40, Condition };

struct QuestRow {
  int index = 0;  // the in-progress index; the done index is the one after it
  std::vector<TextPiece> title;
  std::vector<TextPiece> goal;
  GoalKind kind = GoalKind::Condition;
  bool (*condition)() = nullptr;  // for GoalKind::Condition
};

// The row of the quest at index (in progress or done); nullptr outside 0..75.
const QuestRow* RowFor(int index);
const std::vector<QuestRow>& Rows();

// The kill target of a kill quest (10 or 40), 0 for the goal quests.
int KillTarget(const QuestRow& row);
// The routine the row starts while in progress: "MonsterQuestLoop", "MonsterQuestLoop40", or
// "Quest" followed by the in-progress index.
std::string RoutineName(const QuestRow& row);
// The row whose routine has that name; nullptr for any other name.
const QuestRow* RowForRoutine(std::string_view name);

// The texts the bar shows, in progress or done.
std::string Title(const QuestRow& row, bool done);
std::string GoalText(const QuestRow& row, bool done);
// "Kill the enemy. (n/target)".
std::string KillGoalText(int kills, int target);

enum class GrantKind { Gold, Clover, EnhancementStone, Gem, DuelTicket, Skill, Pet };

struct Grant {
  GrantKind kind;
  double amount;  // for a skill or a pet: the index granted
};

struct RewardRow {
  int doneIndex = 0;
  std::vector<Grant> grants;
  int pointerStep = -1;  // the pointer step set after the claim; -1 for none
};

// The reward of the done quest at doneIndex; nullptr for any index that is not a done one.
const RewardRow* RewardFor(int doneIndex);
// The resource kind of a countable grant (gold 1, clover 2, stones 4, gems 0, duel tickets 11).
int ResourceKindOf(GrantKind kind);

// The pointer step that belongs to a quest in progress when the game scene loads: the step the
// claim before it sets. -1 for the kill quests, the done indices and outside the chain.
int RestartStep(int index);

}  // namespace quest_table
