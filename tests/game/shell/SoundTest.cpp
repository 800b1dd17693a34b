/*
 * Checks the pooled effect player, the component that plays an effect when its object is shown,
 * and the background music player, by reading back the audio log and the state of the sources. The
 * fixture registers clips and clears the log before a test builds a service, so the plays a test
 * counts come from its own run. The music tests add a scripted random source so that the track
 * draw is known. Time moves only when a test steps the world, 64 frames to the second, so frame
 * counts stand for exact delays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/resources/AudioClip.h"
#include "game/shell/BGMPlayer.h"
#include "game/shell/ObjPlay.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

using shelltest::World;
using Kind = tv::AudioLogEntry::Kind;

// The registry is static and some tests empty it, so it is cleared and filled afresh for each
// test. The paths have to match what the services ask for: "SOUND/" plus the name, and "BGM/0" to
// "BGM/5" for the six tracks a scripted draw can pick.
void RegisterClips() {
  tv::AudioClips::Clear();
  for (const char* name : {"SHOOT", "HIT1", "HIT2", "BUTTON1", "BUTTON2", "BUTTON3", "POTION", "POP", "GAMEOVER",
                           "VICTORY", "QUEST", "BOSSTART"})
    tv::AudioClips::Register(std::string("SOUND/") + name, 0.5f);
  for (int i = 0; i < 6; ++i) tv::AudioClips::Register("BGM/" + std::to_string(i), 120.0f);
}

// Plain pointers into the object tree, with the sources in creation order. They must not be used
// once the service's object has been destroyed.
struct Pool {
  ObjSoundPlayer* player;
  std::vector<tv::AudioSource*> sources;
};

// The service with `size` pooled sources, built before it comes alive.
Pool MakePool(int size) {
  auto* root = tv::GameObject::Create("ObjSoundPlayer");
  // Hidden while it is being built, because the service collects its sources when it comes alive.
  // Sources added after that moment would be missing from GamePlaySound.
  root->SetActive(false);
  Pool p{root->AddComponent<ObjSoundPlayer>(), {}};
  for (int i = 0; i < size; ++i)
    p.sources.push_back(tv::GameObject::Create("Source" + std::to_string(i), root)->AddComponent<tv::AudioSource>());
  tv::GameObject::Create("NotASource", root);  // children without a source are not pooled
  root->SetActive(true);
  return p;
}

// Returns a copy of the Play entries so far, oldest first, so a test has to call it again to see
// later plays.
std::vector<tv::AudioLogEntry> Plays() {
  std::vector<tv::AudioLogEntry> plays;
  for (const auto& e : tv::AudioLog::Entries())
    if (e.kind == Kind::Play) plays.push_back(e);
  return plays;
}

class SoundTest : public ::testing::Test {
 protected:
  // The world member already exists when this body runs, so the preferences are empty and the
  // language manager is alive before a test builds a service.
  SoundTest() {
    RegisterClips();
    tv::AudioLog::Clear();
  }
  World world;
};

// Five plays on four sources take slots 0, 1, 2, 3 and then 0 again, which leaves PlayIndex at 1.
// No time passes between the calls, so the first sound cannot have ended by itself.
TEST_F(SoundTest, PoolIsARingThatCutsTheOldestSound) {
  Pool p = MakePool(4);
  ASSERT_EQ(p.player->GamePlaySound.size(), 4u);
  const SOUNDNAME order[] = {SOUNDNAME::POP, SOUNDNAME::SHOOT, SOUNDNAME::HIT1, SOUNDNAME::HIT2, SOUNDNAME::QUEST};
  for (SOUNDNAME s : order) p.player->SoundPlay(s, 1.0f);
  const auto plays = Plays();
  ASSERT_EQ(plays.size(), 5u);
  EXPECT_EQ(plays[0].source, "Source0");
  EXPECT_EQ(plays[3].source, "Source3");
  EXPECT_EQ(plays[4].source, "Source0");  // the first sound, still playing, is cut off
  EXPECT_EQ(p.sources[0]->clip->path, "SOUND/QUEST");
  EXPECT_EQ(p.player->PlayIndex, 1);
}

TEST_F(SoundTest, RequestsWithoutAClipPlayNothingAndKeepTheIndex) {
  Pool p = MakePool(4);
  // The two markers of the enum plus one value beyond each end of it, tried through both
  // overloads. An index that moved here would skip a source on the next real play.
  for (SOUNDNAME s : {SOUNDNAME::NULL_, SOUNDNAME::END, static_cast<SOUNDNAME>(99), static_cast<SOUNDNAME>(-1)}) {
    p.player->SoundPlay(s, 1.0f);
    p.player->SoundPlay(s, p.player->gameObject());
  }
  EXPECT_TRUE(Plays().empty());
  EXPECT_EQ(p.player->PlayIndex, 0);
}

// A failed lookup must not be remembered: the same request works as soon as the clip is
// registered. After that the clip stays in its audioArray slot, and Getclip returns the very same
// object instead of loading it again.
TEST_F(SoundTest, MissingClipIsLookedForAgainAndAFoundOneIsLoadedOnce) {
  tv::AudioClips::Clear();
  Pool p = MakePool(2);
  p.player->SoundPlay(SOUNDNAME::POTION, 1.0f);
  EXPECT_TRUE(Plays().empty());
  tv::AudioClips::Register("SOUND/POTION", 0.5f);
  p.player->SoundPlay(SOUNDNAME::POTION, 1.0f);
  ASSERT_EQ(Plays().size(), 1u);
  const auto cached = p.player->audioArray[7];
  ASSERT_TRUE(cached);
  p.player->SoundPlay(SOUNDNAME::POTION, 1.0f);
  EXPECT_EQ(p.player->Getclip(SOUNDNAME::POTION).get(), cached.get());
}

TEST_F(SoundTest, EffectVolumeIsStoredPlainlyAndScalesFlatPlays) {
  Pool p = MakePool(2);
  EXPECT_EQ(p.player->GetEvolume(), 1.0f);  // absent: full volume
  // Writes the preference and sets every pooled source at once. The flat play below multiplies its
  // own volume by this one: 0.4 x 0.25 = 0.1.
  p.player->SetVolume(0.25f);
  EXPECT_EQ(tv::Prefs().GetFloat("EVolume", -1.0f), 0.25f);
  for (auto* s : p.sources) EXPECT_EQ(s->volume(), 0.25f);
  p.player->SoundPlay(SOUNDNAME::SHOOT, 0.4f);
  EXPECT_FLOAT_EQ(p.sources[0]->volume(), 0.1f);
  EXPECT_FLOAT_EQ(Plays().back().volume, 0.1f);
  EXPECT_EQ(p.sources[0]->spatialBlend(), 0.0f);

  // A new service reads the stored volume.
  tv::Destroy(&p.player->gameObject());
  // The step lets the destruction take effect, so the next service is not built beside the old
  // one.
  world.Step();
  Pool again = MakePool(1);
  EXPECT_EQ(again.player->EVolume, 0.25f);
  EXPECT_EQ(again.sources[0]->volume(), 0.25f);
}

TEST_F(SoundTest, PositionalPlayKeepsTheSourcesLastVolume) {
  // With a single source both plays land on it, so the second one shows what the first left
  // behind. The positional overload takes no volume: it moves the source to the target, sets the
  // blend to 0.5 and leaves the volume at 0.2.
  Pool p = MakePool(1);
  auto* target = tv::GameObject::Create("Monster");
  target->transform().SetPosition({3.0f, 0.0f, -2.0f});
  // An effect volume other than 1 tells the scaled volume (0.4 x 0.5) from the asked one, and
  // both from the effect volume itself.
  p.player->SetVolume(0.5f);
  p.player->SoundPlay(SOUNDNAME::SHOOT, 0.4f);
  p.player->SoundPlay(SOUNDNAME::HIT1, *target);
  EXPECT_FLOAT_EQ(p.sources[0]->volume(), 0.2f);
  EXPECT_FLOAT_EQ(Plays().back().volume, 0.2f);
  EXPECT_EQ(p.sources[0]->spatialBlend(), 0.5f);
  const tv::Vector3 at = p.sources[0]->transform().position();
  EXPECT_EQ(at.x, 3.0f);
  EXPECT_EQ(at.z, -2.0f);
  EXPECT_EQ(Plays().back().clip, "SOUND/HIT1");
}

// The refusal concerns only `current`, which stays with the first service. The second still
// collects its three sources, without the child that has none.
TEST_F(SoundTest, SecondServiceIsRefusedButBuildsItsOwnPool) {
  Pool first = MakePool(2);
  tv::LogCapture log;
  Pool second = MakePool(3);
  EXPECT_TRUE(log.Contains("Not Single ObjSoundPlayer"));
  EXPECT_EQ(ObjSoundPlayer::current.Get(), first.player);
  EXPECT_EQ(second.player->GamePlaySound.size(), 3u);
}

// With no sources there is no slot to wrap around to, so the request has to end before a source is
// picked.
TEST_F(SoundTest, EmptyPoolPlaysNothing) {
  Pool p = MakePool(0);
  p.player->SoundPlay(SOUNDNAME::POP, 1.0f);
  EXPECT_TRUE(Plays().empty());
}

TEST_F(SoundTest, ObjPlayOnceOnShowOrRepeatingWhileShown) {
  // The result is dropped because ObjPlay is never handed the service; it only needs one to be
  // alive.
  MakePool(4);
  auto* once = tv::GameObject::Create("Potion");
  once->AddComponent<ObjPlay>(SOUNDNAME::POTION);
  EXPECT_EQ(tv::AudioLog::Count(Kind::Play, "SOUND/POTION"), 1);
  once->SetActive(false);
  once->SetActive(true);
  EXPECT_EQ(tv::AudioLog::Count(Kind::Play, "SOUND/POTION"), 2);

  auto* repeating = tv::GameObject::Create("Torch");
  // Repeats every 2 s after a first delay of 0.5 s. At 64 frames a second the first play falls on
  // frame 32 and the second 128 frames later, on frame 160.
  repeating->AddComponent<ObjPlay>(SOUNDNAME::BUTTON3, true, 2.0f, 0.5f);
  world.Step(31);
  EXPECT_EQ(tv::AudioLog::Count(Kind::Play, "SOUND/BUTTON3"), 0);
  world.Step();  // 0.5 s
  EXPECT_EQ(tv::AudioLog::Count(Kind::Play, "SOUND/BUTTON3"), 1);
  world.Step(128);  // 2.5 s
  EXPECT_EQ(tv::AudioLog::Count(Kind::Play, "SOUND/BUTTON3"), 2);
  repeating->SetActive(false);
  // Long enough for two more plays, due at 4.5 s and 6.5 s, had hiding the object not stopped the
  // repetition.
  world.RunSeconds(5.0);
  EXPECT_EQ(tv::AudioLog::Count(Kind::Play, "SOUND/BUTTON3"), 2);
}

class MusicTest : public SoundTest {
 protected:
  MusicTest() { tv::Random::SetSource(&random); }
  // The generator keeps a pointer to a member of this fixture, so it is reset here, before that
  // member is destroyed.
  ~MusicTest() override { tv::Random::SetSource(nullptr); }

  // The source has to be on the object before BGMPlayer, which starts playing as soon as it is
  // added. `music` follows the latest call, so after a second call it points at the second
  // service's source.
  BGMPlayer* MakeMusic() {
    auto* object = tv::GameObject::Create("BGMPlayer");
    music = object->AddComponent<tv::AudioSource>();
    music->loop = true;
    return object->AddComponent<BGMPlayer>();
  }
  tv::ScriptedRandom random;
  tv::AudioSource* music = nullptr;
};

TEST_F(MusicTest, MusicStartsAtOnceWithARandomTrack) {
  random.PushInt(4);
  BGMPlayer* bgm = MakeMusic();
  EXPECT_TRUE(bgm->IsplayCheck);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip->path, "BGM/4");
}

TEST_F(MusicTest, StageStartPausesAndStartsANewTrackOneSecondLater) {
  // The first number is drawn when the player is created, the second only when the delayed start
  // comes due, 64 frames after PlayBGM.
  random.PushInt(0);
  random.PushInt(3);
  BGMPlayer* bgm = MakeMusic();
  world.Step();
  bgm->PlayBGM();
  EXPECT_TRUE(music->isPaused());
  world.Step(63);
  EXPECT_EQ(music->clip->path, "BGM/0");
  world.Step();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip->path, "BGM/3");
}

TEST_F(MusicTest, PlayStopCancelsAPendingTrackStart) {
  random.PushInt(0);
  BGMPlayer* bgm = MakeMusic();
  bgm->PlayBGM();
  world.Step(32);
  bgm->PlayStop();  // the stage ended half a second after it began
  world.RunSeconds(3.0);
  EXPECT_TRUE(music->isPaused());
  EXPECT_EQ(tv::AudioLog::Count(Kind::Play, "BGM/0"), 1);  // only the start at creation
  EXPECT_EQ(random.intDraws, 1);

  // Two stage starts within a second start one track, a second after the later one.
  bgm->PlayBGM();
  world.Step(32);
  bgm->PlayBGM();
  world.Step(64);
  EXPECT_EQ(random.intDraws, 2);
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(MusicTest, MusicSwitchedOffStaysSilentUntilSwitchedOn) {
  // The setting is inverted: 1 means the music is off and 0 means it is on.
  SecurityPrefs::SetInt("SoundBGOn", 1);
  BGMPlayer* bgm = MakeMusic();
  EXPECT_FALSE(bgm->IsplayCheck);
  EXPECT_FALSE(music->isPlaying());
  bgm->PlayBGM();
  world.RunSeconds(2.0);
  EXPECT_FALSE(music->isPlaying());
  bgm->StartMusic();
  EXPECT_FALSE(music->isPlaying());
  // No number was drawn, so neither the delayed start nor the direct StartMusic call gets as far
  // as choosing a track.
  EXPECT_EQ(random.intDraws, 0);

  random.PushInt(5);
  SecurityPrefs::SetInt("SoundBGOn", 0);
  bgm->PlatCheck();  // switched on: a new track at once
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip->path, "BGM/5");
  SecurityPrefs::SetInt("SoundBGOn", 1);
  bgm->PlatCheck();
  EXPECT_TRUE(music->isPaused());
}

TEST_F(MusicTest, MissingTrackLeavesTheSourceAsItWas) {
  random.PushInt(2);
  BGMPlayer* bgm = MakeMusic();
  // Emptying the registry after the first start makes the next lookup fail. The source keeps
  // "BGM/2", and the play count of 1 shows that the old track was not restarted either.
  tv::AudioClips::Clear();
  random.PushInt(1);
  bgm->StartMusic();
  EXPECT_EQ(music->clip->path, "BGM/2");
  EXPECT_EQ(tv::AudioLog::Count(Kind::Play, "BGM/2"), 1);
}

TEST_F(MusicTest, MusicVolumeIsStoredAndApplied) {
  // Stored before the player is created, since that is when it reads its volume.
  tv::Prefs().SetFloat("BVolume", 0.6f);
  BGMPlayer* bgm = MakeMusic();
  EXPECT_FLOAT_EQ(music->volume(), 0.6f);
  bgm->SetVolume(0.2f);
  EXPECT_FLOAT_EQ(music->volume(), 0.2f);
  EXPECT_FLOAT_EQ(tv::Prefs().GetFloat("BVolume", -1.0f), 0.2f);
}

TEST_F(MusicTest, SecondMusicServiceIsRefusedButPlays) {
  MakeMusic();
  BGMPlayer* first = BGMPlayer::current.Get();
  tv::LogCapture log;
  MakeMusic();
  EXPECT_TRUE(log.Contains("Not Single BGMPlayer"));
  EXPECT_EQ(BGMPlayer::current.Get(), first);
  // `music` is now the source of the refused service, so this checks the second player, not the
  // first.
  EXPECT_TRUE(music->isPlaying());
}

}  // namespace
