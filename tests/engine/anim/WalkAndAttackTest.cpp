// A fighter in the shape the game builds them: a root with a navigation agent and a chase
// component, and a model child with the shipped monster controller whose attack event is
// relayed up. It walks to a target and lands its attack event on the frames the fixed step
// implies.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"

namespace {

struct Chaser : tv::Component {
  tv::Handle<tv::GameObject> target;
  tv::NavMeshAgent* agent = nullptr;
  tv::Animator* animator = nullptr;
  std::vector<long long> hitFrames;
  void Update() override {
    tv::GameObject* t = target.Get();
    if (!t) return;
    const float d = tv::Vector3::Distance(t->transform().position(), transform().position());
    if (d < 1.0f) {
      agent->Stop();
      animator->SetBool("Atk", true);
      animator->SetBool("Run", false);
    } else {
      animator->SetBool("Atk", false);
      animator->SetBool("Run", true);
      agent->Resume();
      agent->SetDestination(t->transform().position());
    }
  }
};

struct Relay : tv::Component, tv::AnimationEventReceiver {
  void OnAnimationEvent(std::string_view name, int) override {
    if (name != "OnAttack") return;
    if (auto* chaser = gameObject().GetComponentInParent<Chaser>())
      chaser->hitFrames.push_back(tv::Runtime::Current().frameCount());
  }
};

TEST(WalkAndAttack, ArrivesAndHitsOnTheExpectedFrames) {
  tv::Runtime rt;
  auto* target = tv::GameObject::Create("target");
  target->transform().SetPosition({5, 0, 0});
  auto* fighter = tv::GameObject::Create("fighter");
  auto* agent = fighter->AddComponent<tv::NavMeshAgent>();
  agent->speed = 2.0f;
  auto* model = tv::GameObject::Create("model", fighter);
  auto* animator = model->AddComponent<tv::Animator>();
  ASSERT_TRUE(animator->LoadController("anim/monster"));
  animator->applyRootMotion = false;  // the lunge is the relay's business, not this test's
  model->AddComponent<Relay>();
  auto* chaser = fighter->AddComponent<Chaser>();
  chaser->target = target->handle();
  chaser->agent = agent;
  chaser->animator = animator;

  long long attackFrom = 0;
  for (int frame = 1; frame <= 240; ++frame) {
    rt.Step();
    if (!attackFrom && animator->currentStateName() == "Attack") attackFrom = rt.frameCount();
    if (frame == 2) {
      EXPECT_EQ(animator->currentStateName(), "Run");
    }
  }
  // 2 units a second: after frame k the fighter is k/32 along. Frame 130's Update is the first
  // to find it closer than 1 (5 - 129/32); the attack state starts in that frame and its hit at
  // 0.5 s of a 1 s loop comes 32 and then every 64 frames later.
  EXPECT_EQ(attackFrom, 130);
  EXPECT_EQ(fighter->transform().position().x, 129.0f / 32.0f);
  EXPECT_EQ(chaser->hitFrames, (std::vector<long long>{162, 226}));
}

}  // namespace
