// Hits and kills as the stage shows them: the hit sound of each damage kind, the experience a
// kill pays, and the kill counter moving before the kill's rewards are paid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/resources/AudioClip.h"
#include "game/shell/ObjSoundPlayer.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

using K = DMAGE_TEXT_TYPE;
using Kind = tv::AudioLogEntry::Kind;

// Notes the gold in store when its object is shown.
class GoldWhenShown : public tv::Component {
 public:
  void OnEnable() override { seen.push_back(PlayDataManager::GetGold()); }
  std::vector<double> seen;
};

class HitsAndKillsTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    tv::AudioClips::Clear();
    for (const char* name : {"SHOOT", "HIT1", "HIT2", "VICTORY"})
      tv::AudioClips::Register(std::string("SOUND/") + name, 0.5f);
    tv::AudioLog::Clear();
  }
  void TearDown() override {
    tv::AudioClips::Clear();
    BattleWorld::TearDown();
  }
  // The scene's sound service with one pooled source at full effect volume.
  static void AddSoundPlayer() {
    auto* root = tv::GameObject::Create("ObjSoundPlayer");
    root->SetActive(false);
    root->AddComponent<ObjSoundPlayer>();
    tv::GameObject::Create("Source", root)->AddComponent<tv::AudioSource>();
    root->SetActive(true);
    ObjSoundPlayer::current->SetVolume(1.0f);
  }
  static std::vector<tv::AudioLogEntry> Plays() {
    std::vector<tv::AudioLogEntry> plays;
    for (const auto& e : tv::AudioLog::Entries())
      if (e.kind == Kind::Play) plays.push_back(e);
    return plays;
  }
};

TEST_F(HitsAndKillsTest, EachDamageKindPlaysItsOwnHitSound) {
  Start(1);
  FreezeHero();
  AddSoundPlayer();
  tv::GameObject* monster = Monster(1, 1, {0.0f, 0.0f, 5.0f});
  struct Case {
    K kind;
    const char* clip;  // empty: no sound
    float volume;
  };
  const Case cases[] = {
      {K::NORMAL, "SOUND/SHOOT", 0.4f}, {K::FIRSTCRI, "SOUND/HIT1", 0.4f}, {K::TWOCRI, "SOUND/HIT2", 0.4f},
      {K::SUPERCRI, "SOUND/SHOOT", 0.4f}, {K::HEAL, "", 0.0f},           {K::PIERCE, "SOUND/HIT1", 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    tv::AudioLog::Clear();
    Health(monster).DamageTextCreate(10.0, c.kind, false);
    const std::vector<tv::AudioLogEntry> plays = Plays();
    if (std::string(c.clip).empty()) {
      EXPECT_TRUE(plays.empty());
      continue;
    }
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, c.clip);
    EXPECT_FLOAT_EQ(plays[0].volume, c.volume);
  }
}

TEST_F(HitsAndKillsTest, AKillPaysTheExperienceBonusTimesTheStageLevelRoundedHalfToEven) {
  // Red-gem upgrade 2 at level 50 makes the bonus 1.5: 1.5 x 3 = 4.5 pays 4, 1.5 x 5 = 7.5 pays 8.
  SecurityPrefs::SetInt("RedGemStateLevel2", 50);
  SecurityPrefs::SetInt("Level", 30);  // room for every case's experience below the next level
  struct Case {
    int stage;
    int experience;
  };
  Start(1);
  FreezeHero();
  for (const Case c : {Case{3, 4}, Case{5, 8}, Case{7, 10}}) {
    SCOPED_TRACE(c.stage);
    PlayDataManager::SetStageLevel(c.stage);  // the saved level, which a kill pays by
    ASSERT_DOUBLE_EQ(data->GetTotalState(POWERTYPE::EXP_BONUS), 1.5);
    const int exp = PlayDataManager::GetExp();
    const int level = PlayDataManager::GetLevel();
    ASSERT_LT(exp + c.experience, data->GetMaxExp()) << "no level-up to hide the amount";
    tv::GameObject* monster = Monster(1, 1, {0.0f, 0.0f, 5.0f});
    Health(monster).OnDamage(1e12);
    EXPECT_EQ(PlayDataManager::GetLevel(), level);
    EXPECT_EQ(PlayDataManager::GetExp() - exp, c.experience);
  }
}

TEST_F(HitsAndKillsTest, TheTenthKillShowsTheBossButtonBeforeItsRewardIsPaid) {
  Start(4);
  FreezeHero();
  auto* watch = Hud().BossButton->AddComponent<GoldWhenShown>();
  watch->seen.clear();
  for (int kill = 1; kill <= 9; ++kill) Hud().AddKill();
  tv::GameObject* monster = Monster(1, 1, {0.0f, 0.0f, 5.0f});
  const double before = PlayDataManager::GetGold();
  Health(monster).OnDamage(1e12);
  ASSERT_GT(PlayDataManager::GetGold(), before) << "the kill paid gold";
  ASSERT_EQ(watch->seen.size(), 1u);
  EXPECT_EQ(watch->seen[0], before) << "the button came before the gold";
}

}  // namespace
