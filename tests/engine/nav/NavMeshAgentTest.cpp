#include <gtest/gtest.h>

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"

namespace {

class AgentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    walker = tv::GameObject::Create("walker");
    walker->transform().SetPosition({0, 0, 0});
    agent = walker->AddComponent<tv::NavMeshAgent>();
    agent->speed = 2.0f;
  }
  tv::Runtime rt;
  tv::GameObject* walker = nullptr;
  tv::NavMeshAgent* agent = nullptr;
};

TEST_F(AgentFixture, WalksStraightOnTheGroundAndArrivesExactly) {
  ASSERT_TRUE(agent->SetDestination({3, 7, 4}));  // 5 away on the ground; its height is ignored
  rt.Step();
  EXPECT_NEAR(agent->velocity().magnitude(), 2.0f, 1e-5);
  EXPECT_NEAR(agent->remainingDistance(), 5.0f - 2.0f / 64, 1e-5);
  rt.RunFor(3.0);
  EXPECT_EQ(walker->transform().position(), (tv::Vector3{3, 0, 4}));
  EXPECT_EQ(agent->remainingDistance(), 0.0f);
  EXPECT_EQ(agent->velocity(), tv::Vector3::zero());
  EXPECT_TRUE(agent->hasPath());
}

TEST_F(AgentFixture, ArrivalTakesDistanceOverSpeed) {
  agent->SetDestination({4, 0, 0});
  int frames = 0;
  while (agent->remainingDistance() > 0.0f && frames < 1000) {
    rt.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 128);  // 4 units at 2 per second, 64 frames a second
}

TEST_F(AgentFixture, StoppingDistanceAndStop) {
  agent->stoppingDistance = 1.0f;
  agent->SetDestination({10, 0, 0});
  agent->Stop();
  rt.RunFor(1.0);
  EXPECT_EQ(walker->transform().position().x, 0.0f);
  agent->Resume();
  rt.RunFor(10.0);
  EXPECT_NEAR(walker->transform().position().x, 9.0f, 1e-4);
  EXPECT_NEAR(agent->remainingDistance(), 1.0f, 1e-4);
}

TEST_F(AgentFixture, DisabledHiddenOrRemovedAgentDoesNotWalk) {
  agent->SetDestination({10, 0, 0});
  agent->SetEnabled(false);
  rt.RunFor(0.5);
  EXPECT_FALSE(agent->SetDestination({-10, 0, 0}));
  EXPECT_EQ(agent->destination(), (tv::Vector3{10, 0, 0}));
  agent->SetEnabled(true);
  walker->SetActive(false);
  rt.RunFor(0.5);
  walker->SetActive(true);
  EXPECT_EQ(walker->transform().position().x, 0.0f);
  tv::Destroy(agent);  // what a dying monster does to its agent
  rt.RunFor(0.5);
  EXPECT_EQ(walker->transform().position().x, 0.0f);
  EXPECT_EQ(walker->GetComponent<tv::NavMeshAgent>(), nullptr);
}

TEST_F(AgentFixture, BadDestinationIsRefused) {
  EXPECT_FALSE(agent->SetDestination({std::numeric_limits<float>::quiet_NaN(), 0, 0}));
  EXPECT_FALSE(agent->hasPath());
  rt.Step();
  EXPECT_EQ(walker->transform().position(), (tv::Vector3{0, 0, 0}));
}

// Whatever moves an agent's object up or down (a camera gliding its follow point, a placement
// off the ground), the agent stands it on the ground again at its next step, walking or not.
TEST_F(AgentFixture, AnAgentLiftedOffTheGroundStandsOnItAgain) {
  enum class Walk { None, Walking, Stopped };
  for (Walk walk : {Walk::None, Walk::Walking, Walk::Stopped}) {
    SCOPED_TRACE(static_cast<int>(walk));
    agent->ResetPath();
    agent->Resume();
    if (walk != Walk::None) agent->SetDestination({10, 0, 0});
    if (walk == Walk::Stopped) agent->Stop();
    for (float lift : {0.63f, -0.4f}) {
      const tv::Vector3 before = walker->transform().position();
      walker->transform().SetPosition({before.x, lift, before.z});
      rt.Step();
      EXPECT_EQ(walker->transform().position().y, tv::NavMeshAgent::kGroundHeight);
      if (walk == Walk::Walking)
        EXPECT_GT(walker->transform().position().x, before.x);
      else
        EXPECT_EQ(walker->transform().position().x, before.x);
    }
  }
}

// A disabled agent leaves its object alone: a dying fighter sinks through the ground.
TEST_F(AgentFixture, ADisabledAgentLeavesTheHeightAlone) {
  agent->SetEnabled(false);
  walker->transform().SetPosition({0, -0.3f, 0});
  rt.Step();
  EXPECT_EQ(walker->transform().position().y, -0.3f);
}

}  // namespace
