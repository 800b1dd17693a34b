/*
 * Keeps named floats and texture offsets in ordered maps that can be searched by string_view, so a
 * read builds no string. Reading an unset property gives zero and adds no entry, which keeps
 * HasFloat true only for floats that were set.
 */
#include "engine/render/Material.h"

namespace tv {

namespace {
// Looks the property up by view first so that updating an existing one allocates no key.
template <class Value>
void SetProperty(std::map<std::string, Value, std::less<>>& values, std::string_view property, Value value) {
  auto it = values.find(property);
  if (it == values.end())
    values.emplace(std::string(property), value);
  else
    it->second = value;
}
}  // namespace

std::shared_ptr<Material> Material::Clone() const {
  // The maps are copied by value, so later writes to the copy do not reach the original.
  auto copy = std::make_shared<Material>(*this);
  // The suffix is added on each call: a clone of "Stone (Instance)" becomes "Stone (Instance)
  // (Instance)".
  copy->name = name + " (Instance)";
  return copy;
}

void Material::SetFloat(std::string_view property, float value) { SetProperty(floats_, property, value); }

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Material::HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  SetProperty(offsets_, property, offset);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  auto it = offsets_.find(property);
  return it == offsets_.end() ? Vector2::zero() : it->second;
}

}  // namespace tv
