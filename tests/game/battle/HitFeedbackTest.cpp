// Hit feedback: the damage number's look per hit kind and its one-second life, the hit-point
// bar with its trailing image, and the models' glow and dissolve effects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/CamFollow.h"
#include "game/battle/DamageText.h"
#include "game/battle/HitFeedbackTemplates.h"
#include "game/battle/NetWorkHealth.h"
#include "game/battle/WorldHpBar.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"
#include "BattleTestWorld.h"

namespace {

using K = DMAGE_TEXT_TYPE;

const tv::Color kWhite{1, 1, 1, 1};
const tv::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
const tv::Color kRed{1, 0, 0, 1};
const tv::Color kGreen{0, 1, 0, 1};
const tv::Color kOrange{0.9f, 0.5f, 0.1f, 0.8f};
const tv::Color kPink{1.0f, 0.0f, 0.86f, 0.8f};

// The battle scene's pieces a damage number needs: the data manager with the canvas and the
// template, and the rig with its camera looking down the z axis.
class DamageTextTest : public ::testing::Test {
 protected:
  DamageTextTest() {
    RegisterHitFeedbackTemplates();
    tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
    canvas = tv::GameObject::Create("Canvas");
    auto* data = tv::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    data->CanvasTrans = canvas->handle();
    data->DamageMsg = kDamageTextTemplate;
    tv::GameObject* rig = tv::GameObject::Create("CamRig");
    // The rig stays inactive until its camera child and CamFollow are both in place, so CamFollow
    // wakes with the camera already under it.
    rig->SetActive(false);
    tv::GameObject* camObject = tv::GameObject::Create("Main Camera", rig);
    camObject->SetTag("MainCamera");
    camObject->AddComponent<tv::Camera>();
    rig->AddComponent<CamFollow>();
    rig->SetActive(true);
    anchor = tv::GameObject::Create("Monster");
    anchor->transform().SetPosition({0.0f, 0.0f, 6.0f});
  }
  // The template registry is global and outlives the fixture, so it is emptied here; otherwise one
  // test's templates would still be registered in the next.
  ~DamageTextTest() override { tv::Templates::Clear(); }

  // A hit shown through the data manager, with the number's height and side offset drawn as given.
  DamageText* Show(double damage, K kind, bool small, float up = 0.7f, float side = 0.0f) {
    // The order of the two draws matters: the height is taken first and the side offset second.
    // Swapped, UpIndex and Dir would trade values.
    world.random.PushFloat(up);
    world.random.PushFloat(side);
    GameDataManager::current->CreateDamageText(damage, anchor, 0.0f, kind, small);
    // New numbers are appended to the canvas, so the last child is the one just made. Null comes
    // back only while the canvas is empty; with older numbers still on it, a call that made
    // nothing would return one of those.
    return canvas->children().empty() ? nullptr : canvas->children().back()->GetComponent<DamageText>();
  }

  // Declared first so that it is built before the constructor body creates any object, and
  // destroyed only after the destructor has cleared the templates.
  battletest::World world;
  tv::GameObject* canvas = nullptr;
  tv::GameObject* anchor = nullptr;
};

// The kind shows in the gradient, the font size and an optional label line, whose smaller size is
// written as a tag inside the text itself.
TEST_F(DamageTextTest, EachHitKindHasItsColoursSizeAndLabel) {
  struct Case {
    K kind;
    tv::VertexGradient gradient;
    float size;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {K::NORMAL, {kWhite, kYellow, kRed, kRed}, 18.0f, "1234"},
      {K::FIRSTCRI, {kYellow, kRed, kRed, kRed}, 24.0f, "<size=16>Critical</size>\n1234"},
      {K::TWOCRI, {kWhite, kYellow, kOrange, kOrange}, 28.0f, "<size=18>CritPierce</size>\n1234"},
      {K::SUPERCRI, {kWhite, kYellow, kPink, kPink}, 32.0f, "<size=18>SuperCrit</size>\n1234"},
      {K::HEAL, {kWhite, kYellow, kGreen, kGreen}, 28.0f, "1234"},
      {K::PIERCE, {kYellow, kRed, kRed, kYellow}, 24.0f, "<size=16>Pierce</size>\n1234"},
      // Outside the kinds: the template's own look and no label.
      {static_cast<K>(6), tv::VertexGradient{}, 18.0f, "1234"},
  };
  // No frame runs between the cases, so the earlier numbers stay on the canvas and each case
  // relies on Show picking the newest.
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)));
    DamageText* number = Show(1234.0, c.kind, false);
    ASSERT_NE(number, nullptr);
    const tv::Text& label = *number->txt;
    EXPECT_EQ(label.colorGradient, c.gradient);
    EXPECT_FLOAT_EQ(label.fontSize, c.size);
    EXPECT_EQ(label.text, c.shown);
    // The base colour is the same for every kind, white at 0.8 opacity; only the gradient tells
    // them apart.
    EXPECT_EQ(label.color, (tv::Color{1.0f, 1.0f, 1.0f, 0.8f}));
  }
}

TEST_F(DamageTextTest, ALabelKeepsItsOwnSizeAndBigAmountsUseTheLetterCode) {
  // 123456789 is too long to show in full and is cut to four digits and a letter, 1234e, while the
  // 1234 of the other tests stays as it is.
  DamageText* number = Show(123456789.0, K::FIRSTCRI, false);
  const std::vector<tv::TextRun> runs = number->txt->Runs();
  ASSERT_EQ(runs.size(), 2u);
  // The size tag covers the label alone. The second run starts at the line break and falls back to
  // the font size of its kind, 24.
  EXPECT_EQ(runs[0].text, "Critical");
  EXPECT_EQ(runs[0].size, 16);
  EXPECT_EQ(runs[1].text, "\n1234e");
  EXPECT_EQ(runs[1].size, 24);
}

TEST_F(DamageTextTest, ASmallNumberIsSixTenthsTheSizeAndStartsLower) {
  DamageText* normal = Show(1234.0, K::NORMAL, false, 0.8f, -0.4f);
  DamageText* small = Show(1234.0, K::NORMAL, true, 0.8f, 0.4f);
  // A normal number has size 18, and 18 x 0.6 = 10.8.
  EXPECT_FLOAT_EQ(small->txt->fontSize, 10.8f);
  EXPECT_FLOAT_EQ(normal->UpIndex, 0.8f);
  // The drawn height is scaled by 0.9, so 0.8 becomes 0.72. The side offset is not scaled and
  // keeps the drawn 0.4.
  EXPECT_FLOAT_EQ(small->UpIndex, 0.8f * 0.9f);
  EXPECT_FLOAT_EQ(normal->Dir, -0.4f);
  EXPECT_FLOAT_EQ(small->Dir, 0.4f);
}

// The checks fall at about 0.78 s (still), 0.90 s (rising), 0.98 s (still there) and 1.04 s
// (gone), counted from the number's creation.
TEST_F(DamageTextTest, ANumberStandsStillThenRisesAndIsGoneAfterOneSecond) {
  DamageText* number = Show(50.0, K::NORMAL, false, 0.5f);
  // The number destroys itself during the test, so its end is read through a handle, which turns
  // false, and not through the raw pointer.
  const tv::Handle<tv::GameObject> object = number->gameObject().handle();
  world.Step();
  const float startY = object->transform().position().y;
  // The number sits at the anchor's place raised by the drawn height, here 0 + 0.5 at depth 6, and
  // is then projected to the screen.
  const tv::Vector3 expected = CamFollow::current->MainCam->WorldToScreenPoint({0.0f, 0.5f, 6.0f});
  EXPECT_NEAR(startY, expected.y, 1e-3f);
  world.RunSeconds(0.76);
  EXPECT_FLOAT_EQ(object->transform().position().y, startY);
  EXPECT_FALSE(number->IsMoveStart);
  world.RunSeconds(0.12);
  EXPECT_TRUE(number->IsMoveStart);
  EXPECT_GT(object->transform().position().y, startY);
  EXPECT_GT(number->UpIndex, 0.5f);
  world.RunSeconds(0.08);
  EXPECT_TRUE(object);
  world.RunSeconds(0.06);
  EXPECT_FALSE(object);
}

TEST_F(DamageTextTest, ANumberForAGoneAnchorIsRemovedAtOnceAndOneWhoseAnchorGoesLaterStays) {
  tv::Destroy(anchor);
  DamageText* orphan = Show(10.0, K::NORMAL, false);
  // Either outcome is accepted: no number was made, or one was made and is already marked as
  // destroyed.
  EXPECT_TRUE(orphan == nullptr || orphan->gameObject().IsDestroyed());

  anchor = tv::GameObject::Create("Monster");
  DamageText* number = Show(10.0, K::NORMAL, false);
  const tv::Handle<tv::GameObject> object = number->gameObject().handle();
  world.Step();
  const tv::Vector3 left = object->transform().position();
  tv::Destroy(anchor);
  // Half a second stays within the time a number stands still, so any movement seen here could
  // only come from the lost anchor.
  world.RunSeconds(0.5);
  ASSERT_TRUE(object);
  EXPECT_EQ(object->transform().position(), left);
}

class WorldHpBarTest : public ::testing::Test {
 protected:
  WorldHpBarTest() {
    RegisterHitFeedbackTemplates();
    bar = tv::Templates::Instantiate(kWorldHpBarTemplate)->GetComponent<WorldHpBar>();
    bar->gameObject().SetActive(false);  // a monster's bar stays hidden until its first hit
  }
  ~WorldHpBarTest() override { tv::Templates::Clear(); }

  battletest::World world;
  WorldHpBar* bar = nullptr;
};

TEST_F(WorldHpBarTest, TheBarShowsAHitAtOnceAndTheTrailSlidesAfterIt) {
  bar->InitHpbar(100.0);
  EXPECT_FLOAT_EQ(bar->hpslider->value(), 1.0f);
  EXPECT_FLOAT_EQ(bar->FollowHp->fillAmount(), 1.0f);
  // 40 of 100 hit points put the slider at 0.4 without a frame passing, and the same call shows
  // the hidden bar. The trailing image moves only with the frames that follow.
  bar->OnHpRefresh(40.0);
  EXPECT_TRUE(bar->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(bar->hpslider->value(), 0.4f);
  EXPECT_DOUBLE_EQ(bar->HP, 40.0);
  world.Step();
  // Each frame closes the gap by twice the frame time: after one frame of 1/64 s the trail has
  // covered 2/64 of the 0.6 between 1.0 and 0.4, which leaves it at 0.98125.
  EXPECT_NEAR(bar->FollowHp->fillAmount(), 1.0f - 0.6f * 2.0f / 64.0f, 1e-5f);
  // These 63 frames and the one before make a full second. The remaining share is (1 - 2/64) to
  // the power of 64, about 0.131.
  world.RunSeconds(63.0 / 64.0);
  // After a second about 13 % of the gap is left.
  EXPECT_NEAR((bar->FollowHp->fillAmount() - 0.4f) / 0.6f, 0.13f, 0.01f);
  world.RunSeconds(10.0);
  EXPECT_NEAR(bar->FollowHp->fillAmount(), 0.4f, 1e-4f);
}

TEST_F(WorldHpBarTest, HugeHitPointsKeepTheirRatioAndARefillIsFullAtOnce) {
  // 1e300 lies far beyond the range of a float, so the ratio has to be formed in double and
  // narrowed afterwards; narrowing both values first would divide infinity by infinity.
  bar->InitHpbar(1e300);
  bar->OnHpRefresh(2.5e299);
  EXPECT_FLOAT_EQ(bar->hpslider->value(), 0.25f);
  // InitHpbar takes its argument as both the current and the maximum value, so the slider jumps
  // from 0.25 back to 1 without a frame passing.
  bar->InitHpbar(500.0);
  EXPECT_FLOAT_EQ(bar->hpslider->value(), 1.0f);
  EXPECT_FLOAT_EQ(bar->FollowHp->fillAmount(), 1.0f);
  EXPECT_DOUBLE_EQ(bar->maxhp, 500.0);
}

class NetWorkHealthTest : public ::testing::Test {
 protected:
  NetWorkHealthTest() {
    model = tv::GameObject::Create("Monster");
    // Inactive while it is put together, so that the spawn dissolve finds HitMaterial already
    // filled when the model is switched on.
    model->SetActive(false);
    for (const auto& material : {first, second})
      parts.push_back(tv::GameObject::Create("Part", model)->AddComponent<tv::SkinnedMeshRenderer>(material));
    fx = model->AddComponent<NetWorkHealth>();
    for (auto* part : parts) fx->HitMaterial.push_back(part->handle<tv::SkinnedMeshRenderer>());
    model->SetActive(true);
  }

  battletest::World world;
  // The fixture keeps the original materials so that a test can tell whether a renderer holds its
  // original again or a copy made for an effect.
  std::shared_ptr<tv::Material> first = tv::Material::Create("Skin");
  std::shared_ptr<tv::Material> second = tv::Material::Create("Armour");
  tv::GameObject* model = nullptr;
  std::vector<tv::SkinnedMeshRenderer*> parts;
  NetWorkHealth* fx = nullptr;
};

TEST_F(NetWorkHealthTest, TheSpawnDissolvesInAndGivesEachRendererItsOwnMaterialBack) {
  world.Step();
  // While an effect runs, the renderer works on its own copy. Writing to the shared material would
  // dissolve every model that uses it.
  ASSERT_TRUE(parts[0]->HasOwnMaterial());
  EXPECT_FLOAT_EQ(parts[0]->sharedMaterial()->GetFloat("_Offset1"), 10000.0f);
  // The dissolve value runs downwards at spawn, from near 1 (gone) to 0 (whole), and upwards at
  // death.
  EXPECT_GT(parts[1]->sharedMaterial()->GetFloat("_DissolveValue"), 0.9f);
  EXPECT_EQ(first->GetFloat("_DissolveValue"), 0.0f) << "the shared material is untouched";
  world.RunSeconds(0.6);
  EXPECT_EQ(parts[0]->sharedMaterial(), first);
  EXPECT_EQ(parts[1]->sharedMaterial(), second);
}

TEST_F(NetWorkHealthTest, AHitDuringTheGlowStartsNoNewOneAndAHitAfterItDoes) {
  // Lets the spawn dissolve finish first, since it swaps the same materials that the glow does.
  world.RunSeconds(0.6);
  fx->OnDamage();
  EXPECT_TRUE(fx->active);
  world.Step(3);
  const float glow = parts[0]->sharedMaterial()->GetFloat("_Emission");
  EXPECT_GT(glow, 0.5f);
  fx->OnDamage();  // within the glow: no restart
  // Seven frames after the first hit the glow is over. Had the second hit restarted it, it would
  // be only four frames old here.
  world.Step(4);
  EXPECT_FALSE(fx->active);
  EXPECT_FLOAT_EQ(parts[0]->sharedMaterial()->GetFloat("_Emission"), 0.0f);
  // The original material returns a little later than active falls, so two more frames are needed
  // before it can be compared.
  world.Step(2);
  EXPECT_EQ(parts[0]->sharedMaterial(), first);
  fx->OnDamage();
  EXPECT_TRUE(fx->active);
}

TEST_F(NetWorkHealthTest, DeathDissolvesAndSinksOnceHoweverOftenItIsCalled) {
  world.RunSeconds(0.6);
  fx->DieEvent();
  fx->DieEvent();
  EXPECT_TRUE(fx->IsDie);
  world.RunSeconds(0.18);
  EXPECT_FLOAT_EQ(model->transform().position().y, 0.0f) << "it waits 0.2 s before it sinks";
  // About 1.18 s after death the dissolve is half way, and by 2.38 s it has reached 1 and stays
  // there; the original material is not given back.
  world.RunSeconds(1.0);
  EXPECT_NEAR(parts[0]->sharedMaterial()->GetFloat("_DissolveValue"), 0.5f, 0.02f);
  world.RunSeconds(1.2);
  EXPECT_FLOAT_EQ(parts[0]->sharedMaterial()->GetFloat("_DissolveValue"), 1.0f);
  // The model ends 0.2 below its start, so the second DieEvent added no depth of its own.
  EXPECT_NEAR(model->transform().position().y, -0.2f, 0.005f);
}

TEST(NetWorkHealthWithoutRenderersTest, OnlySinksAtDeath) {
  battletest::World world;
  auto* fx = tv::GameObject::Create("Bare")->AddComponent<NetWorkHealth>();
  fx->OnDamage();
  // With no renderers listed there is nothing to light up, so a hit does not even mark the glow as
  // running. Death still lowers the object by the usual 0.2.
  EXPECT_FALSE(fx->active);
  fx->DieEvent();
  world.RunSeconds(3.0);
  EXPECT_NEAR(fx->transform().position().y, -0.2f, 0.005f);
}

}  // namespace
