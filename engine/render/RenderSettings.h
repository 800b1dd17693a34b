#pragma once
// The look of the scene as a whole: lights, the sky, ambient light, the environment-lighting
// refresh, frame pacing and the post-processing switch. Plain state for a renderer to draw.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace tv {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
};

// A camera's own sky, drawn instead of the scene's.
class Skybox : public Component {
 public:
  std::shared_ptr<Material> material;
};

// The post-processing of a camera's image: on while this component is enabled.
class PostProcessing : public Component {};

struct RenderSettings {
  static inline std::shared_ptr<Material> skybox;
  static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  static void Reset() {
    skybox.reset();
    ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
  }
};

struct QualitySettings {
  // Frames are paced to every n-th display refresh; 0 leaves pacing to the target frame rate.
  static inline int vSyncCount = 1;
};

struct DynamicGI {
  // Asks for the environment lighting to be computed again.
  static void UpdateEnvironment() { ++environmentUpdates; }
  static inline int environmentUpdates = 0;
};

}  // namespace tv
