/*
 * Gives the physics tests their common ground. Box, Sphere and Floor each create an object, place
 * it, and add its collider and then, if asked for, its Rigidbody. A test calls Log on the objects
 * whose contacts matter, steps the world so that callbacks reach ContactLog, and reads the outcome
 * through BodyOf, ColliderOf, Height and the log.
 */
#pragma once
// A world with physics at 50 frames per second (one 0.02 s physics step per frame), helpers to
// build bodies, and a component that logs the trigger and collision callbacks it receives.
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/PrimitiveColliders.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/WorldFixture.h"

namespace EngineTest {

// Logs "trigger+ Other", "trigger- Other", "collision+ Other", "collision- Other".
class ContactLog : public Engine::Component {
public:
    std::vector<std::string> Events;
    // Holds copies, so a contact can be examined after the step that reported it. Triggers go into
    // Events only, so the indexes of the two lists can differ.
    std::vector<Engine::Collision> Collisions;  // enters and exits, in order

protected:
    void OnTriggerEnter(Engine::Collider& other) override { Add("trigger+ ", other); }
    void OnTriggerExit(Engine::Collider& other) override { Add("trigger- ", other); }
    void OnCollisionEnter(const Engine::Collision& c) override {
        Add("collision+ ", c.GetCollider());
        Collisions.push_back(c);
    }
    void OnCollisionExit(const Engine::Collision& c) override {
        Add("collision- ", c.GetCollider());
        Collisions.push_back(c);
    }

private:
    void Add(const char* what, const Engine::Collider& other) {
        Events.push_back(what + other.GetGameObject().Name());
    }
};

// None leaves a static collider, Kinematic a body that follows its transform, and Dynamic one that
// the simulation moves.
enum class Body { None, Kinematic, Dynamic };

class PhysicsTest : public WorldTest {
protected:
    using Events = std::vector<std::string>;

    // The position is the box's centre and the size its full extent.
    Engine::GameObject* Box(const std::string& name, const Engine::Vector3& position,
                            const Engine::Vector3& size, Body body, bool trigger = false) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        auto* box = go->AddComponent<Engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        AddBody(*go, body);
        return go;
    }

    Engine::GameObject* Sphere(const std::string& name, const Engine::Vector3& position,
                               float radius, Body body) {
        Engine::GameObject* go = Engine::GameObject::Create(name);
        go->GetTransform().SetPosition(position);
        go->AddComponent<Engine::SphereCollider>()->SetRadius(radius);
        AddBody(*go, body);
        return go;
    }

    // A static floor whose top is at y = 0.
    Engine::GameObject* Floor(const std::string& name = "Floor") {
        // Centred at -0.5 and 1 thick, it spans y = -1 to 0, and reaches 10 units from the origin
        // along x and z.
        return Box(name, {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f}, Body::None);
    }

    static Engine::Rigidbody& BodyOf(Engine::GameObject* go) {
        // The object must have a Rigidbody, so this does not suit one built with Body::None.
        return *go->GetComponent<Engine::Rigidbody>();
    }
    static Engine::Collider& ColliderOf(Engine::GameObject* go) {
        return *go->GetComponent<Engine::Collider>();
    }
    static ContactLog& Log(Engine::GameObject* go) {
        // Later calls return the same log; contacts from before the first call are not in it.
        if (auto* log = go->GetComponent<ContactLog>())
            return *log;
        return *go->AddComponent<ContactLog>();
    }
    static float Height(Engine::GameObject* go) { return go->GetTransform().Position().y; }

    void RunSeconds(double seconds) { world.RunFor(seconds); }

private:
    static void AddBody(Engine::GameObject& go, Body body) {
        if (body == Body::None)
            return;
        go.AddComponent<Engine::Rigidbody>()->SetIsKinematic(body == Body::Kinematic);
    }
};

}  // namespace EngineTest
