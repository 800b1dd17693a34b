#pragma once
// Templates: resource paths to factories that build an object tree, the way the game's assets
// would be instantiated. A factory fills a root object that is already placed, so that every
// component sees its position and parent when it wakes.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace tv {

class GameObject;

using TemplateFactory = std::function<void(GameObject& root)>;

namespace Templates {
void Register(std::string path, TemplateFactory factory);
bool Has(std::string_view path);
// Every registered path, sorted.
std::vector<std::string> Paths();
// The new root (named after the path's last segment), or nullptr (logged) when no template has
// that path.
GameObject* Instantiate(std::string_view path, Vector3 position = Vector3::zero(),
                        Quaternion rotation = Quaternion::identity(), GameObject* parent = nullptr);
void Clear();  // for tests
// Tests that ask what a run makes: `observer` hears the path of every instantiation from now on
// (nullptr stops it).
void ObserveInstantiations(std::function<void(std::string_view path)> observer);
}  // namespace Templates

}  // namespace tv
