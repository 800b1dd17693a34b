#pragma once
// A material: a shader name, named float properties ("_Emission", "_DissolveValue",
// "_Offset1"), a main colour and texture offsets. Renderers and images share materials through
// shared pointers; a renderer that is asked for its own material gets a copy (Renderer.h).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace tv {

class Material {
 public:
  explicit Material(std::string name = "Material", std::string shader = "Standard")
      : name(std::move(name)), shader(std::move(shader)) {}
  static std::shared_ptr<Material> Create(std::string name = "Material", std::string shader = "Standard") {
    return std::make_shared<Material>(std::move(name), std::move(shader));
  }
  // A copy with the same properties, named as the engine names instances.
  std::shared_ptr<Material> Clone() const;

  std::string name;
  std::string shader;
  Color color = Color::white();

  void SetFloat(std::string_view property, float value);
  // 0 for a property that was never set.
  float GetFloat(std::string_view property) const;
  bool HasFloat(std::string_view property) const;

  // The main texture's offset is the "_MainTex" entry.
  Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
  void SetTextureOffset(std::string_view property, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view property) const;

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vector2, std::less<>> offsets_;
};

}  // namespace tv
