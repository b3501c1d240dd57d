// The hole's clock canvas keeps one size on the screen, whatever the camera's distance and pitch
// and the hole's own scale: 100 of its units span as much of the screen's height as 100 units of
// the HUD (50 px of a 960 px high screen).
#include <gtest/gtest.h>

#include "Engine/Camera/Camera.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/WorldFixture.h"
#include "UI/ScreenSizedCanvas.h"

namespace {

using Engine::Vector3;

class ScreenSizedCanvasTest : public EngineTest::WorldTest {};

TEST_F(ScreenSizedCanvasTest, HundredUnitsSpanFiftyPixelsOfANineHundredSixtyPixelScreen) {
    Engine::GameObject* eye = Engine::GameObject::Create("Main Camera");
    eye->SetTag(Engine::Camera::MainCameraTag);
    auto* camera = eye->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(60.f);
    Engine::GameObject* hole = Engine::GameObject::Create("Hole");
    Engine::GameObject* canvas = Engine::GameObject::Create("HoleUi", &hole->GetTransform());
    canvas->AddComponent<Engine::Canvas>()->SetRenderMode(Engine::CanvasRenderMode::WorldSpace);
    canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({300.f, 150.f});
    canvas->AddComponent<Gulpa::ScreenSizedCanvas>();

    struct Case {
        float Distance, Pitch, HoleScale;
    } cases[] = {{5.f, 0.f, 1.f}, {20.f, 0.f, 1.f}, {11.f, 55.f, 1.f}, {40.f, 55.f, 3.5f}};
    const Engine::Vector2 screen{540.f, 960.f};
    for (const Case& c : cases) {
        hole->GetTransform().SetLocalScale(Vector3(c.HoleScale));
        eye->GetTransform().SetLocalEulerAngles({c.Pitch, 0.f, 0.f});
        eye->GetTransform().SetPosition(-c.Distance * eye->GetTransform().Forward());
        world.Step();
        const Engine::Transform& t = canvas->GetTransform();
        const Vector3 foot = camera->WorldToScreenPoint(t.TransformPoint({0.f, 0.f, 0.f}), screen);
        const Vector3 head =
            camera->WorldToScreenPoint(t.TransformPoint({0.f, 100.f, 0.f}), screen);
        EXPECT_NEAR(head.y - foot.y, 50.f, 0.5f)
            << "distance " << c.Distance << ", pitch " << c.Pitch << ", hole scale " << c.HoleScale;
        EXPECT_NEAR(head.x, foot.x, 0.5f) << "upright on the screen";
    }
}

}  // namespace
