// The shipped controllers: every file loads, and the states, parameters and events that the
// game's models rely on are there.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

// Uses EXPECT because gtest's ASSERT macros return from the function without a value and so need a
// void one. The result may therefore be null, and callers check it before use.
std::shared_ptr<const tv::AnimatorController> LoadOrFail(const char* path) {
  auto c = tv::Resources::Load<tv::AnimatorController>(path);
  EXPECT_NE(c, nullptr) << path;
  return c;
}

// A state without a clip gives an empty set, so a check for an event fails instead of reading
// through null. Repeated events show up once.
std::set<std::string> EventsOf(const tv::AnimatorController& c, const std::string& state) {
  std::set<std::string> out;
  const auto* clip = c.ClipOf(c.FindState(state));
  if (clip)
    for (const auto& e : clip->events) out.insert(e.functionName);
  return out;
}

TEST(ClipData, EveryControllerLoadsWithItsParameters) {
  struct Case {
    const char* path;
    std::vector<const char*> parameters;
  };
  const Case cases[] = {
      {"anim/hero", {"Run", "Atk", "Skill", "Die", "x", "z"}},
      {"anim/monster", {"Run", "Atk", "Die"}},
      {"anim/pet", {"Run", "Atk", "Skill"}},
      {"anim/camera_rig", {"Hit"}},
      {"anim/fade", {"Fade"}},
      {"anim/card", {"Open"}},
  };
  for (const auto& c : cases) {
    auto controller = LoadOrFail(c.path);
    // The load failure is already recorded; going on lets one run report the other controllers as
    // well.
    if (!controller) continue;
    for (const char* p : c.parameters) EXPECT_GE(controller->FindParameter(p), 0) << c.path << " " << p;
  }
}

TEST(ClipData, HeroHasAnAttackHitAndOneEndingSkillStatePerSkill) {
  auto hero = LoadOrFail("anim/hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_TRUE(EventsOf(*hero, "Attack").count("OnAttack"));
  // Skill0 is a real state, so "no skill" needs a value outside 0 to 19.
  EXPECT_EQ(hero->parameters[hero->FindParameter("Skill")].defaultInt, -1);
  for (int s = 0; s < 20; ++s) {
    const std::string name = "Skill" + std::to_string(s);
    const int state = hero->FindState(name);
    // ASSERT, not EXPECT, because the index is used on the states just below; the size check does
    // the same for behaviours[0].
    ASSERT_GE(state, 0) << name;
    const auto& behaviours = hero->states[state].behaviours;
    ASSERT_EQ(behaviours.size(), 1u) << name;
    // Each skill ends by its SkillEnd event, or by leaving a state that carries Attackend.
    if (behaviours[0] == "SkillEnd")
      EXPECT_TRUE(EventsOf(*hero, name).count("SkillEnd")) << name;
    else
      EXPECT_EQ(behaviours[0], "Attackend") << name;
    EXPECT_GT(hero->ClipOf(state)->length, 1.0f) << name;
    for (const auto& e : hero->ClipOf(state)->events) {
      if (e.functionName == "PlayParticleEffect") {
        EXPECT_LE(e.intParameter, 12) << name;
      }
    }
  }
}

TEST(ClipData, HeroSkillPlaysOnceWhenItsStateClearsTheInteger) {
  // Stands in for both behaviour names the skill states carry. If Skill stayed at 3, the condition
  // that chose the state would still hold after the clip and the skill would play again.
  struct ClearSkill : tv::StateMachineBehaviour {
    void OnStateEnter(tv::Animator& a, const tv::AnimatorStateInfo&) override { a.SetInteger("Skill", -1); }
  };
  tv::StateMachineBehaviours::Register<ClearSkill>("SkillEnd");
  tv::StateMachineBehaviours::Register<ClearSkill>("Attackend");
  tv::Runtime rt;
  auto* animator = tv::GameObject::Create("hero")->AddComponent<tv::Animator>();
  ASSERT_TRUE(animator->LoadController("anim/hero"));
  int ends = 0;
  animator->AddEventHandler("SkillEnd", [&](int) { ++ends; });
  rt.Step();
  animator->SetInteger("Skill", 3);
  rt.Step();
  EXPECT_EQ(animator->currentStateName(), "Skill3");
  EXPECT_EQ(animator->GetInteger("Skill"), -1);
  // Long enough for the skill to finish and return to Idle; a second pass would show up as a
  // higher count of ends.
  rt.RunFor(3.0);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  animator->SetTrigger("Die");
  rt.Step();
  EXPECT_EQ(animator->currentStateName(), "Die");
  tv::StateMachineBehaviours::Clear();
}

TEST(ClipData, MonsterAttackLungeReturnsToItsStart) {
  auto monster = LoadOrFail("anim/monster");
  ASSERT_NE(monster, nullptr);
  const auto* clip = monster->ClipOf(monster->FindState("Attack"));
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->loop);
  // Equal samples at both ends mean that a full loop adds no movement, so repeated attacks do not
  // make the monster creep forward. The sample at 0.4 s shows that it does lunge in between.
  EXPECT_EQ(clip->SampleRoot(0.0f), clip->SampleRoot(clip->length));
  EXPECT_GT(clip->SampleRoot(0.4f).z, 0.0f);
}

}  // namespace
