/*
 * Builds battle maps from JSON files. Registration only ties each template path to a file name;
 * the file is loaded and parsed when a template is built. Each entry of "pieces" is checked as a
 * whole before its objects are made, so a bad one is logged and left out while the others still
 * appear. The Read functions share one convention: a missing key gives the fallback, a value of
 * the wrong type gives nullopt, which rejects the piece.
 */
#include "game/battle/MapFiles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/TextAsset.h"
#include "game/battle/MapLoader.h"
#include "platform/text/NumberText.h"

namespace {

using Json = nlohmann::json;

std::optional<tv::Vector3> ReadVector(const Json& piece, const char* key, tv::Vector3 fallback) {
  const auto it = piece.find(key);
  if (it == piece.end()) return fallback;
  // Exactly three numbers are required; [1, 2] or [1, 2, "3"] makes the piece malformed rather
  // than falling back.
  if (!it->is_array() || it->size() != 3) return std::nullopt;
  for (const auto& v : *it)
    if (!v.is_number()) return std::nullopt;
  return tv::Vector3{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

std::optional<float> ReadNumber(const Json& piece, const char* key, float fallback) {
  const auto it = piece.find(key);
  if (it == piece.end()) return fallback;
  if (!it->is_number()) return std::nullopt;
  return it->get<float>();
}

std::optional<std::string> ReadText(const Json& piece, const char* key, const char* fallback) {
  const auto it = piece.find(key);
  if (it == piece.end()) return std::string(fallback);
  if (!it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// One material per kind of piece, shared by every piece of that kind (as a model's material
// would be), so that fading one obstacle swaps a renderer, never the shared material.
std::shared_ptr<tv::Material> MaterialOf(const std::string& tag) {
  static std::map<std::string, std::shared_ptr<tv::Material>> materials;
  // The first use of a tag inserts an empty pointer, which the next line fills. The map is static,
  // so materials are also shared between maps.
  auto& material = materials[tag];
  if (!material) material = tv::Material::Create("Map/" + tag, "Standard");
  return material;
}

struct PieceShape {
  std::string name, tag;
  tv::Vector3 position, scale;
  float yaw;
};

std::optional<PieceShape> ReadShape(const Json& piece) {
  if (!piece.is_object()) return std::nullopt;
  auto name = ReadText(piece, "name", "Piece");
  auto tag = ReadText(piece, "tag", "Untagged");
  auto position = ReadVector(piece, "position", tv::Vector3::zero());
  auto scale = ReadVector(piece, "scale", tv::Vector3::one());
  auto yaw = ReadNumber(piece, "yaw", 0.0f);
  // An empty tag is refused although it is a valid string. An absent tag is fine and becomes
  // "Untagged".
  if (!name || !tag || !position || !scale || !yaw || tag->empty()) return std::nullopt;
  return PieceShape{*name, *tag, *position, *scale, *yaw};
}

// Obstacles collide as spheres, which the camera's ray and trigger test cheaply every frame.
// A sphere's radius grows with the largest scale; a piece's own is half its footprint.
float LargestScale(tv::Vector3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
float FootprintRadius(tv::Vector3 scale) {
  const float largest = LargestScale(scale);
  // The collider grows by the largest scale, so that is divided out first. Scale (4, 10, 2) gives
  // 0.5 * 4 / 10 = 0.2, which grows back by 10 to a radius of 2, half the wider side. An all-zero
  // scale would divide by zero and takes 0.5 instead.
  return largest > 0.0f ? 0.5f * std::max(std::fabs(scale.x), std::fabs(scale.z)) / largest : 0.5f;
}

tv::GameObject* MakePiece(const PieceShape& shape, tv::GameObject* parent) {
  tv::GameObject* o = tv::GameObject::Create(shape.name, parent);
  o->SetTag(shape.tag);
  o->layer = kColLayer;
  // Position, yaw and scale are local, so a group's parts are placed relative to the group and
  // move, turn and scale with it.
  o->transform().localPosition = shape.position;
  o->transform().localRotation = tv::Quaternion::Euler(0.0f, shape.yaw, 0.0f);
  o->transform().localScale = shape.scale;
  return o;
}

// A piece is one obstacle with its own renderer, or a group: a collider whose parts (children)
// carry the renderers.
bool BuildPiece(tv::GameObject& root, const Json& piece, std::string_view origin, size_t index) {
  const auto fail = [&] {
    tv::Log::Error("Map " + std::string(origin) + ": piece " + tv::text::FormatInt(static_cast<int>(index)) +
                   " is malformed and left out");
    return false;
  };
  const auto shape = ReadShape(piece);
  if (!shape) return fail();
  const auto parts = piece.find("children");
  // The presence of "children" alone makes a piece a group; even an empty list gives a collider
  // without renderers.
  if (parts == piece.end()) {
    tv::GameObject* o = MakePiece(*shape, &root);
    o->AddComponent<tv::MeshRenderer>(MaterialOf(shape->tag));
    o->AddComponent<tv::SphereCollider>(FootprintRadius(shape->scale));
    return true;
  }
  if (!parts->is_array()) return fail();
  const auto reach = ReadNumber(piece, "radius", 1.0f);
  // Zero and negative radii are refused along with values that are not numbers; a missing radius
  // counts as 1.
  if (!reach || !(*reach > 0.0f)) return fail();
  // All parts are read before the first object is made, so a malformed part cannot leave half a
  // group in the scene. ReadShape does not look at "children", so groups do not nest.
  std::vector<PieceShape> partShapes;
  for (const auto& part : *parts) {
    auto partShape = ReadShape(part);
    if (!partShape) return fail();
    partShapes.push_back(*partShape);
  }
  tv::GameObject* group = MakePiece(*shape, &root);
  // Dividing by the scale keeps the radius from the file as the final size: radius 3 at scale 2 is
  // stored as 1.5 and grows back to 3. The lower bound of 0.001 prevents a division by zero.
  group->AddComponent<tv::SphereCollider>(*reach / std::max(LargestScale(shape->scale), 1e-3f));
  for (const PieceShape& partShape : partShapes)
    MakePiece(partShape, group)->AddComponent<tv::MeshRenderer>(MaterialOf(partShape.tag));
  return true;
}

void BuildFromFile(tv::GameObject& root, const std::string& file) {
  const auto asset = tv::Resources::Load<tv::TextAsset>(file);
  if (!asset) return;  // the loader has logged the missing file
  BuildMapFromText(root, asset->text, file);
}

void RegisterMap(const std::string& templatePath) {
  // "Map/Forest/0" is the file "maps/Forest/0.json".
  const std::string file = "maps/" + templatePath.substr(4) + ".json";
  // The file name is captured by value, because the builder runs after this function has returned.
  tv::Templates::Register(templatePath, [file](tv::GameObject& root) { BuildFromFile(root, file); });
}

}  // namespace

bool BuildMapFromText(tv::GameObject& root, std::string_view text, std::string_view origin) {
  // With exceptions switched off, broken JSON yields a discarded value, which the test below turns
  // into a logged error.
  const Json doc = Json::parse(text, nullptr, false);
  const auto pieces = doc.is_object() ? doc.find("pieces") : doc.end();
  if (doc.is_discarded() || !doc.is_object() || pieces == doc.end() || !pieces->is_array()) {
    tv::Log::Error("Map " + std::string(origin) + " is not a map file (an object with a list \"pieces\")");
    return false;
  }
  // The result of each piece is not passed on: true means the file had the right form, even if
  // some pieces were left out or the list was empty.
  for (size_t i = 0; i < pieces->size(); ++i) BuildPiece(root, (*pieces)[i], origin, i);
  return true;
}

void RegisterMapTemplates() {
  // Gives a name to the layer on which MakePiece puts every object of a map.
  tv::LayerMask::Define(kColLayer, kColLayerName);
  // Numbers run from 0 to kMapsPerTheme - 1 in each theme's folder, and each needs its own file
  // when it is built.
  for (const MapTheme& theme : kMapThemes)
    for (int n = 0; n < kMapsPerTheme; ++n) RegisterMap(theme.folder + tv::text::FormatInt(n));
  // The demon hunt's map belongs to no theme; its file lies directly under "maps/".
  RegisterMap("Map/" + tv::text::FormatInt(kDemonMapNumber));

}
