#pragma once
// What draws a model: a renderer holds one material. The shared material may be shared with
// other renderers; material() gives this renderer a copy of its own the first time it is
// asked (and from then on the copy is also its shared material), so that writing to it leaves
// the others alone. Setting the shared material drops the copy.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace tv {

class Renderer : public Component {
 public:
  Renderer() = default;
  explicit Renderer(std::shared_ptr<Material> material) : shared_(std::move(material)) {}

  const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
  void SetSharedMaterial(std::shared_ptr<Material> material) {
    shared_ = std::move(material);
    ownsCopy_ = false;
  }
  // This renderer's own material (a copy made on first use); nullptr without any material.
  Material* material();
  bool HasOwnMaterial() const { return ownsCopy_; }

 private:
  std::shared_ptr<Material> shared_;
  bool ownsCopy_ = false;
};

class MeshRenderer : public Renderer {
 public:
  using Renderer::Renderer;
};

class SkinnedMeshRenderer : public Renderer {
 public:
  using Renderer::Renderer;
};

}  // namespace tv
