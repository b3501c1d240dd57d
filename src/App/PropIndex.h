#pragma once
// The props of the loaded level that the bot may still aim at. They are found once when a level
// instance appears and thinned out after the swallows the hub announces, so that the bot's aim
// search walks a flat list instead of the level's hierarchy and asks no object for components.
#include <cstdint>
#include <vector>

#include "Engine/Core/Object.h"
#include "Engine/Math/Vector.h"
#include "Game/Hole/Level/Collectable.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa::App {

class PropIndex {
public:
    struct Prop {
        Engine::Ref<Collectable> Body;             // empty once the prop is destroyed
        const Engine::Transform* Place = nullptr;  // the body's transform (while Body lives)
        const Engine::GameObject* Root = nullptr;  // the prop's root, made inactive when swallowed
        // The longer horizontal extent of the prop's shape (0 without one), and its axis in the
        // body's own space.
        bool Shaped = false;
        float Length = 0.f;
        Engine::Vector3 LocalAxis{1.f, 0.f, 0.f};
    };

    PropIndex();
    ~PropIndex();
    PropIndex(const PropIndex&) = delete;
    PropIndex& operator=(const PropIndex&) = delete;

    // The props below levelRoot in the order of its hierarchy, without those swallowed; nullptr
    // when the object carries no Level. The level is read when it is not the one indexed, else
    // only the list after a swallow was announced. A prop may still be inactive in the hierarchy
    // (its level hidden) or falling.
    const std::vector<Prop>* Of(Engine::GameObject& levelRoot);

private:
    void OnCollected(CollectableType type, float score);
    void Build(Engine::GameObject& levelRoot);
    void DropSwallowed();

    std::uint64_t _level = 0;  // instance id of the level's root object indexed; 0 for none
    bool _isLevel = false;     // whether it carries a Level
    std::vector<Prop> _props;
    bool _swallowed = false;
};

}  // namespace Gulpa::App
