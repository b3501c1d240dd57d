/*
 * Keeps a flat list of a level's props and brings it up to date only when Of is called. A root
 * with another instance id causes a full Build; a collected event merely sets a flag, and the next
 * Of for the same root then removes the swallowed props.
 */
#include "App/PropIndex.h"

#include <algorithm>

#include "Engine/Core/GameObject.h"
#include "Game/Hole/Level/Level.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa::App {

using ZarnKit::Events::CollectableCollectedEvent;
using ZarnKit::Events::EventManager;

PropIndex::PropIndex() {
    EventManager::OnCollectableCollected +=
        CollectableCollectedEvent(this, &PropIndex::OnCollected);
}

// The handler holds a plain pointer to this object, so it must leave the static event before the
// object goes.
PropIndex::~PropIndex() {
    EventManager::OnCollectableCollected -=
        CollectableCollectedEvent(this, &PropIndex::OnCollected);
}

void PropIndex::OnCollected(CollectableType /*type*/, float /*score*/) {
    // The prop is made inactive right after the announcement: it is dropped on the next read.
    _swallowed = true;
}

const std::vector<PropIndex::Prop>* PropIndex::Of(Engine::GameObject& levelRoot) {
    if (levelRoot.InstanceId() != _level)
        Build(levelRoot);
    else if (_swallowed)
        DropSwallowed();
    // Points at the member list, whose contents a later call may rebuild or thin out.
    return _isLevel ? &_props : nullptr;
}

void PropIndex::Build(Engine::GameObject& levelRoot) {
    _level = levelRoot.InstanceId();
    // The id is stored even when there is no Level, so repeated calls with such a root don't
    // search it again.
    _isLevel = levelRoot.GetComponent<Level>() != nullptr;
    _swallowed = false;
    _props.clear();
    for (Collectable* body : levelRoot.GetComponentsInChildren<Collectable>(true)) {
        Prop prop;
        prop.Body = body;
        prop.Place = &body->GetTransform();
        if (const auto* holder = body->GetGameObject().GetComponentInParent<CollectableHolder>())
            prop.Root = &holder->GetGameObject();
        const PropShape* shape = body->GetGameObject().GetComponentInChildren<PropShape>(true);
        if (shape && shape->Template) {
            prop.Shaped = true;
            // A size of 2 by 1 at scale 1.5 gives a length of 3 along local x; equal sides also
            // choose x.
            const Engine::Vector3 size = shape->Template->Size;
            // A scaled prop is bigger.
            prop.Length = std::max(size.x, size.z) * prop.Place->LossyScale().x;
            prop.LocalAxis =
                size.x >= size.z ? Engine::Vector3(1.f, 0.f, 0.f) : Engine::Vector3(0.f, 0.f, 1.f);
        }
        _props.push_back(prop);
    }
}

void PropIndex::DropSwallowed() {
    _swallowed = false;
    // ActiveSelf ignores the parents, so hiding the whole level drops nothing. A prop without a
    // holder has no Root and leaves only when its Body is gone.
    std::erase_if(_props,
                  [](const Prop& p) { return !p.Body || (p.Root && !p.Root->ActiveSelf()); });
}

}  // namespace Gulpa::App
