#pragma once
// Turns level content records into engine templates. A level's template builds a root with the
// Level component and, below it, one object tree per prop: a root with CollectableHolder at the
// prop's place and heading, a child "Body" on the layer "Collectable" with Collectable, the
// collider made from the kind's template and a kinematic Rigidbody (the prop rests until the
// hole makes it dynamic; a loose prop is dynamic from the start), and one child per skin with its
// PropShape. A prop's scale scales the whole tree, and its score and mass by its volume.
//
// The content is checked once, when the template is made: a start point off the ground is dropped
// (the hole starts at the origin), a prop whose kind has no template or no usable collider, or
// that lies off the ground, is skipped; each is logged as a warning naming the level and the
// prop. CollectableCount is the number of props actually built, so that the level can be cleared.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Template.h"
#include "Game/Data/CollectableModels.h"
#include "Game/Data/LevelContent.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Gulpa {

class LevelContentBuilder {
public:
    LevelContentBuilder() = delete;

    static Engine::Template BuildLevelTemplate(std::shared_ptr<const LevelContent> level,
                                               std::shared_ptr<const CollectableCatalog> catalog);
    // One template per level, in order (positions match the levels' indices).
    static std::vector<Engine::Template> BuildLevelTemplates(
        const std::vector<LevelContent>& levels, std::shared_ptr<const CollectableCatalog> catalog);

    // Builds one prop below parent. The template must have a usable collider.
    static Engine::GameObject* BuildProp(const std::shared_ptr<const CollectableCatalog>& catalog,
                                         const CollectableTemplate& model, const LevelProp& prop,
                                         const std::string& name, Engine::Transform& parent);

    // Why the collider cannot be built, or nothing when it can.
    static std::optional<std::string> ColliderProblem(const ColliderSpec& collider);
};

}  // namespace Gulpa
