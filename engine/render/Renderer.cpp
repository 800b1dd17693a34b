/*
 * Gives a renderer its own material, cloning the shared one at most once per assignment.
 */
#include "engine/render/Renderer.h"

namespace tv {

Material* Renderer::material() {
  if (!shared_) return nullptr;
  if (!ownsCopy_) {
    shared_ = shared_->Clone();
    ownsCopy_ = true;
  }
  return shared_.get();
}

}  // namespace tv
