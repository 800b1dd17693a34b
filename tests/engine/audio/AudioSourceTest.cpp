/*
 * Plays short registered clips on one source while the runtime moves time on, then checks the
 * source's state and what AudioLog recorded. The clip registry, the log and the listener's pause
 * flag are static, so the fixture resets them around each test. The lengths given at registration,
 * 0.5 s and 2 s, decide when a sound ends.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

class AudioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    tv::AudioClips::Clear();
    tv::AudioLog::Clear();
    tv::AudioListener::pause = false;
    tv::AudioClips::Register("SOUND/SHOOT", 0.5f);
    tv::AudioClips::Register("BGM/0", 2.0f);
    source = tv::GameObject::Create("pool0")->AddComponent<tv::AudioSource>();
  }
  void TearDown() override {
    // A test that stopped early with the global pause on would otherwise hold the sound of
    // whatever runs next.
    tv::AudioListener::pause = false;
    tv::AudioClips::Clear();
  }
  tv::Runtime rt;
  tv::AudioSource* source = nullptr;
};

TEST_F(AudioFixture, ClipPlaysToItsEndOnTheUnscaledClock) {
  source->clip = tv::Resources::Load<tv::AudioClip>("SOUND/SHOOT");
  source->SetVolume(0.4f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // On scaled time the two waits of 0.25 s would advance the clip by just 0.01 s, and it would
  // still be playing at the end.
  rt.SetTimeScale(0.02f);  // slow motion does not slow sound
  rt.RunFor(0.25);
  EXPECT_TRUE(source->isPlaying());
  rt.RunFor(0.25);
  EXPECT_FALSE(source->isPlaying());
  const auto log = tv::AudioLog::Entries();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].clip, "SOUND/SHOOT");
  EXPECT_EQ(log[0].source, "pool0");
  EXPECT_FLOAT_EQ(log[0].volume, 0.4f);
}

TEST_F(AudioFixture, PlayAgainRestartsAndLoopKeepsPlaying) {
  source->clip = tv::Resources::Load<tv::AudioClip>("BGM/0");
  source->loop = true;
  source->Play();
  rt.RunFor(3.0);
  EXPECT_TRUE(source->isPlaying());
  // 3 s into a 2 s loop is 1 s into the second pass.
  EXPECT_NEAR(source->time(), 1.0f, 1e-4);
  source->Play();
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_EQ(tv::AudioLog::Count(tv::AudioLogEntry::Kind::Play, "BGM/0"), 2);
}

TEST_F(AudioFixture, PauseUnPauseAndGlobalPause) {
  source->clip = tv::Resources::Load<tv::AudioClip>("BGM/0");
  source->Play();
  rt.RunFor(0.5);
  source->Pause();
  rt.RunFor(5.0);
  // The source's own pause makes isPlaying false, while the listener's pause below leaves it true
  // and silent. Neither moves the position: 0.5 s played before them plus 1.5 s after reaches the
  // clip's 2 s end.
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();
  EXPECT_NEAR(source->time(), 0.5f, 1e-4);
  tv::AudioListener::pause = true;
  rt.RunFor(5.0);
  EXPECT_TRUE(source->isPlaying());  // held, not stopped
  EXPECT_EQ(source->EffectiveVolume(), 0.0f);
  tv::AudioListener::pause = false;
  rt.RunFor(1.5);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, NothingToPlayAndClamps) {
  source->Play();  // no clip
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(nullptr);
  EXPECT_TRUE(tv::AudioLog::Entries().empty());
  // Out-of-range values are pulled to the nearest limit, not refused: volume 2 becomes 1, blend -1
  // becomes 0 and pitch 9 becomes 3.
  source->SetVolume(2.0f);
  source->SetSpatialBlend(-1.0f);
  source->SetPitch(9.0f);
  EXPECT_EQ(source->volume(), 1.0f);
  EXPECT_EQ(source->spatialBlend(), 0.0f);
  EXPECT_EQ(source->pitch(), 3.0f);
}

TEST_F(AudioFixture, OneShotIsLoggedWithItsPositionAndScale) {
  source->transform().SetPosition({1, 2, 3});
  source->SetSpatialBlend(0.5f);
  source->SetVolume(0.5f);
  source->PlayOneShot(tv::Resources::Load<tv::AudioClip>("SOUND/SHOOT"), 0.5f);
  EXPECT_EQ(source->oneShotsPlaying(), 1);
  const auto e = tv::AudioLog::Entries().at(0);
  EXPECT_EQ(e.kind, tv::AudioLogEntry::Kind::PlayOneShot);
  // The logged volume is the source's volume times the call's scale, 0.5 * 0.5.
  EXPECT_FLOAT_EQ(e.volume, 0.25f);
  EXPECT_FLOAT_EQ(e.spatialBlend, 0.5f);
  EXPECT_EQ(e.position, (tv::Vector3{1, 2, 3}));
  rt.RunFor(0.6);
  EXPECT_EQ(source->oneShotsPlaying(), 0);
}

TEST_F(AudioFixture, HidingTheSourceStopsIt) {
  source->clip = tv::Resources::Load<tv::AudioClip>("BGM/0");
  source->Play();
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  // Play on a hidden source does nothing, so a pooled object must be made active before it is
  // asked to play.
  source->Play();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
