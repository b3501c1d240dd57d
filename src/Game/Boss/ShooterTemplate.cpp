#include "Game/Boss/ShooterTemplate.h"

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
#include "Game/Boss/FireButtonController.h"
#include "Game/Boss/FireHandAnim.h"
#include "Game/Boss/ProjectileTemplate.h"
#include "Game/Boss/ShooterRef.h"

namespace Gulpa {

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

RectTransform* Rect(GameObject& object, Vector2 anchor, Vector2 size, Vector2 position = {}) {
    auto* rect = object.AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Engine::Text* Label(const char* name, Engine::Transform& parent, Vector2 anchor, Vector2 size,
                    const char* text, float fontSize) {
    GameObject* object = GameObject::Create(name, &parent);
    Rect(*object, anchor, size);
    auto* label = object->AddComponent<Engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

Engine::Template ShooterTemplate() {
    return {"Shooter", [](GameObject& root) {
                Rect(root, {0.5f, 0.f}, {150.f, 150.f})->SetPivot({0.5f, 0.f});
                auto* shooter = root.AddComponent<ShooterRef>();
                shooter->bulletModel = ProjectileTemplate(nullptr);
                shooter->bulletDamage = 1;

                GameObject* button = GameObject::Create("ShootBtn", &root.GetTransform());
                button->AddComponent<RectTransform>()->Stretch();
                shooter->shooterImage = button->AddComponent<Engine::Image>();
                shooter->shooterImage->SetColor({0.5f, 0.5f, 0.5f, 1.f});
                shooter->shootBtn = button->AddComponent<Engine::Button>();
                shooter->shootBtn->SetTargetGraphic(shooter->shooterImage);
                button->AddComponent<FireButtonController>()->shooterRef = shooter;
                shooter->shooterGlyph =
                    Label("Glyph", button->GetTransform(), {0.5f, 0.5f}, {120.f, 120.f}, "?", 72.f);
                shooter->bulletNumber = Label("BulletNumber", button->GetTransform(), {1.f, 1.f},
                                              {90.f, 60.f}, "0", 44.f);

                GameObject* hand = GameObject::Create("HandTutorial", &root.GetTransform());
                Rect(*hand, {0.5f, 0.5f}, {90.f, 90.f}, {40.f, -40.f});
                hand->AddComponent<Engine::Image>()->SetRaycastTarget(false);
                hand->AddComponent<FireHandAnim>()->hand = &hand->GetTransform();
                hand->SetActive(false);
                shooter->handTutorail = hand;
            }};
}

}  // namespace Gulpa
