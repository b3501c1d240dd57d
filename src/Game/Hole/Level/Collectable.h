#pragma once
// A prop the hole can swallow. The root of the prop carries CollectableHolder (its kind and its
// alternative looks); a child carries Collectable (its score) with the collider and the body, on
// the layer "Collectable". Each look is a child object with a PropShape naming the primitives to
// draw.
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Game/Data/CollectableModels.h"
#include "Kit/Types/SharedTypes.h"

namespace Gulpa {

class CollectableHolder : public Engine::Component {
public:
    CollectableType Type = CollectableType::Bullet;
    std::vector<Engine::GameObject*> CollectableSkins;  // children of the prop
    // -1: the stored skin level of the kind picks the look; 0 or more fixes it for this prop.
    int FixedSkin = -1;

    // The look chosen on the first frame: an index into CollectableSkins, or -1 for none.
    int ShownSkin() const { return _shownSkin; }

protected:
    void Start() override;

private:
    int _shownSkin = -1;
};

class Collectable : public Engine::Component {
public:
    float Score = 1.f;
    bool RandomRot = false;  // a random heading on the first frame

protected:
    void Start() override;
};

// What a renderer draws for one look of a prop: the template (collider, size) and the skin's
// primitives. The catalogue is held so that both stay valid while the object lives.
class PropShape : public Engine::Component {
public:
    std::shared_ptr<const CollectableCatalog> Catalog;
    const CollectableTemplate* Template = nullptr;
    const CollectableSkin* Skin = nullptr;
};

}  // namespace Gulpa
