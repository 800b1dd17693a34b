/*
 * Checks the render components through their public calls: camera projection in both directions,
 * copy-on-demand materials, material properties and particle playback. The tests that create
 * objects start their own runtime first, because the components hang on game objects. Only the
 * particle test advances time; the others see the effect of a call at once.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace {

TEST(CameraProjection, ScreenPointsOfAPerspectiveCamera) {
  tv::Runtime rt;
  tv::Display::SetSize(1280, 720);
  auto* rig = tv::GameObject::Create("cam");
  rig->SetTag("MainCamera");
  auto* cam = rig->AddComponent<tv::Camera>();
  // With 90 degrees from bottom to top, half the view height equals the depth. At depth 10 that is
  // 10 up, and at 16:9 about 17.78 to the side, which is where the edge cases below come from.
  cam->fieldOfView = 90.0f;
  EXPECT_EQ(tv::Camera::main(), cam);

  struct Case {
    tv::Vector3 world, screen;
  };
  const float right = 1280.0f, top = 720.0f;
  const Case cases[] = {
      {{0, 0, 10}, {right / 2, top / 2, 10}},
      {{0, 10, 10}, {right / 2, top, 10}},                 // the top edge at 45 degrees
      {{10 * 16.0f / 9.0f, 0, 10}, {right, top / 2, 10}},  // the right edge
  };
  for (const auto& c : cases) {
    const tv::Vector3 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2);
    EXPECT_NEAR(s.y, c.screen.y, 1e-2);
    EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    // Screen z carries the depth in front of the camera, so the projected point alone is enough to
    // get back to the world point.
    const tv::Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR((back - c.world).magnitude(), 0.0f, 1e-3);
  }
  rig->transform().SetEulerAngles({0, 90, 0});  // now looking along +x
  EXPECT_NEAR(cam->WorldToViewportPoint({5, 0, 0}).x, 0.5f, 1e-5);
  // A disabled camera no longer counts as the main one, even though its tag is unchanged.
  cam->SetEnabled(false);
  EXPECT_EQ(tv::Camera::main(), nullptr);
}

// The first call to material() gives the renderer a copy of its own, and sharedMaterial() then
// returns that copy too. The other renderer and the original must not see the writes.
TEST(RendererMaterial, OwnCopyLeavesTheSharedMaterialAlone) {
  tv::Runtime rt;
  auto shared = tv::Material::Create("Monster");
  shared->SetFloat("_Emission", 0.0f);
  auto* a = tv::GameObject::Create("a")->AddComponent<tv::SkinnedMeshRenderer>(shared);
  auto* b = tv::GameObject::Create("b")->AddComponent<tv::SkinnedMeshRenderer>(shared);
  // Taken before the first material() call, so the comparison further down can show that the
  // renderer swapped its material.
  const auto kept = a->sharedMaterial();

  a->material()->SetFloat("_Emission", 0.9f);
  a->material()->SetFloat("_DissolveValue", 0.5f);  // the same copy on the second call
  EXPECT_TRUE(a->HasOwnMaterial());
  EXPECT_FLOAT_EQ(a->sharedMaterial()->GetFloat("_Emission"), 0.9f);
  EXPECT_FLOAT_EQ(a->material()->GetFloat("_DissolveValue"), 0.5f);
  EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_Emission"), 0.0f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Emission"), 0.0f);
  EXPECT_NE(kept, a->sharedMaterial());

  a->SetSharedMaterial(shared);  // back to the kept material
  EXPECT_FALSE(a->HasOwnMaterial());
  EXPECT_EQ(a->sharedMaterial(), shared);
  EXPECT_FLOAT_EQ(a->material()->GetFloat("_Emission"), 0.0f);  // a fresh copy of the kept one

  // A renderer created without a material has nothing to copy and returns null.
  auto* none = tv::GameObject::Create("c")->AddComponent<tv::MeshRenderer>();
  EXPECT_EQ(none->material(), nullptr);
}

TEST(MaterialProperties, UnsetValuesReadAsZeroAndOffsetsAreKeptPerTexture) {
  tv::Material m;
  EXPECT_EQ(m.GetFloat("_Offset1"), 0.0f);
  // Reading an unset value gives zero without creating an entry, so HasFloat still tells unset
  // from a stored zero.
  EXPECT_FALSE(m.HasFloat("_Offset1"));
  m.SetFloat("_Offset1", 10000.0f);
  EXPECT_EQ(m.GetFloat("_Offset1"), 10000.0f);
  m.SetMainTextureOffset({0.25f, 0});
  EXPECT_EQ(m.mainTextureOffset(), (tv::Vector2{0.25f, 0}));
  EXPECT_EQ(m.GetTextureOffset("_Other"), tv::Vector2::zero());
}

// Play starts the child systems as well, unless it is called with false. The spark is a one-shot
// of half a second, so it has ended after one second while the looping root goes on.
TEST(Particles, PlayReachesChildrenAndOneShotEffectsEnd) {
  tv::Runtime rt;
  auto* root = tv::GameObject::Create("fx");
  auto* main = root->AddComponent<tv::ParticleSystem>();
  auto* spark = tv::GameObject::Create("spark", root)->AddComponent<tv::ParticleSystem>();
  spark->loop = false;
  spark->duration = 0.5f;
  main->Play();
  EXPECT_TRUE(main->isPlaying());
  EXPECT_TRUE(spark->isPlaying());
  rt.RunFor(1.0);
  EXPECT_TRUE(main->isPlaying());
  EXPECT_FALSE(spark->isPlaying());
  main->Stop();
  // The root starts a second time and its count becomes 2. The child is left out and stays at 1.
  main->Play(false);
  EXPECT_EQ(main->playCount(), 2);
  EXPECT_EQ(spark->playCount(), 1);
  main->Play();  // playing already: not restarted
  EXPECT_EQ(main->playCount(), 2);
  // Hiding the object ends playback at once, without a frame step.
  root->SetActive(false);
  EXPECT_FALSE(main->isPlaying());
}

}  // namespace
