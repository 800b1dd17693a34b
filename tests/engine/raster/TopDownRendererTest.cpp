// The top-down picture: objects land where the camera sees them, in their tag's colour; hidden
// objects and objects without a renderer are not drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/raster/TopDownRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace {

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

// Reads three bytes per pixel, row after row from the top, with no padding between rows. In a
// picture 320 wide, pixel (2, 1) starts at byte (1 * 320 + 2) * 3 = 966.
Pixel At(const tv::RgbImage& image, int x, int y) {
  // A miss is recorded as a failure but does not stop the test. The -1 channels cannot equal a
  // drawn colour, though two misses do equal each other.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
    ADD_FAILURE() << "pixel " << x << "," << y << " is outside the picture";
    return {-1, -1, -1};
  }
  const size_t i = (static_cast<size_t>(y) * image.width + x) * 3;
  return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
}

// Turns a float colour into the integers a drawn pixel should hold. Rounding is to nearest, halves
// away from zero, so 0.5 gives 127.5 and then 128. Alpha is left out.
Pixel Expected(tv::Color c) {
  auto ch = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

// The pixel that shows ground point (x, z).
Pixel Ground(const tv::RgbImage& image, const tv::TopDownFrame& f, float x, float z) {
  // Floor instead of a plain cast keeps a point just left of the picture outside it: -0.5 becomes
  // -1, which At reports, where a cast would give column 0.
  const int px = static_cast<int>(std::floor((x - f.center.x) / f.metresPerPixel + image.width * 0.5f));
  // Picture rows grow downwards while z grows upwards, hence the subtraction. With the centre at 0
  // and 0.1 metres per pixel in a 320x240 picture, (4, 2) lands on column 200, row 100.
  const int py = static_cast<int>(std::floor(image.height * 0.5f - (z - f.center.z) / f.metresPerPixel));
  return At(image, px, py);
}

class TopDownTest : public ::testing::Test {
 protected:
  // The runtime member is already built when this body runs, so the camera object is created
  // inside a live runtime.
  TopDownTest() {
    auto* o = tv::GameObject::Create("Camera");
    o->transform().SetPosition({0.0f, 15.0f, -10.0f});
    o->transform().LookAt({0.0f, 0.0f, 0.0f});
    camera = o->AddComponent<tv::Camera>();
  }
  // Places a drawable object whose name and tag are the same string. The doubled scale leaves room
  // for samples taken 0.4 off its position.
  tv::GameObject* Model(const char* tag, tv::Vector3 at) {
    auto* o = tv::GameObject::Create(tag);
    o->SetTag(tag);
    o->transform().SetPosition(at);
    o->transform().localScale = {2.0f, 2.0f, 2.0f};
    o->AddComponent<tv::MeshRenderer>();
    return o;
  }
  tv::Runtime runtime;
  tv::Camera* camera = nullptr;
};

TEST_F(TopDownTest, ObjectsAppearInTheirTagColourWhereTheyStand) {
  Model("Player", {0.0f, 0.0f, 0.0f});
  Model("Enemy", {4.0f, 0.0f, 2.0f});
  tv::GameObject* hidden = Model("Die", {-4.0f, 0.0f, 2.0f});
  hidden->SetActive(false);
  auto* bare = tv::GameObject::Create("NoRenderer");
  bare->transform().SetPosition({-4.0f, 0.0f, -2.0f});

  const tv::RgbImage image = tv::RenderTopDown(*camera, 320, 240);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 240);
  // The frame must be asked for with the same camera and size as the picture, or Ground would turn
  // metres into the wrong pixels.
  const tv::TopDownFrame frame = tv::FrameFor(*camera, 320, 240);
  EXPECT_GT(frame.metresPerPixel, 0.0f);
  // Points just off the centre: the forward stroke runs through the centre itself.
  EXPECT_EQ(Ground(image, frame, -0.4f, -0.4f), Expected(tv::TagColor("Player")));
  EXPECT_EQ(Ground(image, frame, 4.0f, 1.6f), Expected(tv::TagColor("Enemy")));
  const Pixel empty = Ground(image, frame, -4.0f, 2.6f);
  EXPECT_NE(empty, Expected(tv::TagColor("Die")));
  EXPECT_EQ(Ground(image, frame, -4.0f, -2.4f), Ground(image, frame, -4.4f, -2.4f));  // ground only
}

// The body has no tag of its own and sits at its parent's position, so the sample near (4, 2) must
// show the parent's Enemy colour. The loose model has no parent to ask and keeps the Untagged
// colour.
TEST_F(TopDownTest, AnUntaggedModelIsDrawnAsTheFighterItBelongsTo) {
  auto* fighter = tv::GameObject::Create("Monster");
  fighter->SetTag("Enemy");
  fighter->transform().SetPosition({4.0f, 0.0f, 2.0f});
  auto* body = tv::GameObject::Create("Model", fighter);
  body->transform().localScale = {2.0f, 2.0f, 2.0f};
  body->AddComponent<tv::SkinnedMeshRenderer>();
  auto* loose = tv::GameObject::Create("Loose");
  loose->transform().localScale = {2.0f, 2.0f, 2.0f};
  loose->AddComponent<tv::MeshRenderer>();

  const tv::RgbImage image = tv::RenderTopDown(*camera, 320, 240);
  const tv::TopDownFrame frame = tv::FrameFor(*camera, 320, 240);
  EXPECT_EQ(Ground(image, frame, 4.0f, 1.6f), Expected(tv::TagColor("Enemy")));
  EXPECT_EQ(Ground(image, frame, -0.4f, -0.4f), Expected(tv::TagColor("Untagged")));
}

TEST_F(TopDownTest, TheCameraViewIsLighterThanTheGroundOutsideIt) {
  const tv::RgbImage image = tv::RenderTopDown(*camera, 200, 200);
  const tv::TopDownFrame frame = tv::FrameFor(*camera, 200, 200);
  // This point lies ahead of the spot the camera looks at, so it is in view. Only the green
  // channel is compared below.
  const Pixel inView = Ground(image, frame, 0.35f, 5.35f);
  // The near edge of the view is narrower than the picture: its bottom corners lie outside it.
  const Pixel outside = At(image, 1, image.height - 2);
  EXPECT_GT(inView.g, outside.g);
}

TEST_F(TopDownTest, TagColoursAreStable) {
  EXPECT_EQ(Expected(tv::TagColor("Pet")), Expected(tv::TagColor("Pet")));
  EXPECT_NE(Expected(tv::TagColor("Player")), Expected(tv::TagColor("Enemy")));
  // A width of zero gives a picture without pixels, even though the height is not zero.
  EXPECT_TRUE(tv::RenderTopDown(*camera, 0, 10).pixels.empty());
}

}  // namespace
