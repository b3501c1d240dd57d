#pragma once
// A world with the input stage installed, a 1080 x 1920 screen, an event system and one canvas;
// helpers make widgets and press, move and lift pointers one frame at a time.
#include <gtest/gtest.h>

#include "Engine/Device/Device.h"
#include "Engine/Input/Input.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
#include "Engine/WorldFixture.h"

namespace EngineTest {

class UiTest : public WorldTest {
protected:
    UiTest() {
        Engine::Input::Reset();
        Engine::Input::Install(world);
        Engine::Device::SetScreenSize(1080, 1920);
        eventSystem =
            Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        canvas = Engine::GameObject::Create("Canvas")->AddComponent<Engine::Canvas>();
    }
    ~UiTest() override {
        Engine::Input::Reset();
        Engine::Device::Reset();
    }

    // A rectangle widget with a raycast-target image, placed by its centre in canvas units.
    Engine::RectTransform* Widget(const char* name, Engine::Vector2 center, Engine::Vector2 size,
                                  Engine::Transform* parent = nullptr) {
        Engine::GameObject* o =
            Engine::GameObject::Create(name, parent ? parent : &canvas->GetTransform());
        auto* rect = o->AddComponent<Engine::RectTransform>();
        rect->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rect->SetAnchoredPosition(center);
        rect->SetSizeDelta(size);
        o->AddComponent<Engine::Image>();
        return rect;
    }
    Engine::Button* MakeButton(const char* name, Engine::Vector2 center, Engine::Vector2 size,
                               Engine::Transform* parent = nullptr) {
        return Widget(name, center, size, parent)->GetGameObject().AddComponent<Engine::Button>();
    }

    // One frame each (screen pixels).
    void Down(Engine::Vector2 p, int id = 0) {
        Engine::Input::QueuePointerDown(id, p);
        world.Step();
    }
    void Move(Engine::Vector2 p, int id = 0) {
        Engine::Input::QueuePointerMove(id, p);
        world.Step();
    }
    void Up(Engine::Vector2 p, int id = 0) {
        Engine::Input::QueuePointerUp(id, p);
        world.Step();
    }
    void Tap(Engine::Vector2 p, int id = 0) {
        Down(p, id);
        Up(p, id);
    }

    Engine::EventSystem* eventSystem = nullptr;
    Engine::Canvas* canvas = nullptr;
};

}  // namespace EngineTest
