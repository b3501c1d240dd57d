/*
 * Builds the shooter button as a tree of objects when the template is instantiated, and stores
 * pointers to the parts in the ShooterRef on the root. The root holds the button and the hint
 * hand; the button holds the glyph, the picture plate and the count badge. Only the button's own
 * image is left to receive presses, as the parts lying over it have raycasts switched off. Code
 * that fills in a kind's values can then work through the ShooterRef fields alone.
 */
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

// Both anchors are the same point, so the size delta is the full size and the position is an
// offset from that point, whatever the parent's size.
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
    // Otherwise the text would catch presses meant for the button beneath it.
    label->SetRaycastTarget(false);
    return label;
}

}  // namespace

Engine::Template ShooterTemplate() {
    return {"Shooter", [](GameObject& root) {
                // Anchor and pivot are both bottom centre, so the shooter stands on its parent's
                // lower edge and grows upwards if resized.
                Rect(root, {0.5f, 0.f}, {150.f, 150.f})->SetPivot({0.5f, 0.f});
                auto* shooter = root.AddComponent<ShooterRef>();
                shooter->bulletModel = ProjectileTemplate(nullptr);
                shooter->bulletDamage = 1;

                GameObject* button = GameObject::Create("ShootBtn", &root.GetTransform());
                // Fills the root, which makes the pressable area the full 150 by 150.
                button->AddComponent<RectTransform>()->Stretch();
                shooter->shooterImage = button->AddComponent<Engine::Image>();
                shooter->shooterImage->SetColor({0.5f, 0.5f, 0.5f, 1.f});
                shooter->shootBtn = button->AddComponent<Engine::Button>();
                shooter->shootBtn->SetTargetGraphic(shooter->shooterImage);
                // The controller sits on the button, where the presses arrive, and needs this link
                // to reach the shooter on the root.
                button->AddComponent<FireButtonController>()->shooterRef = shooter;
                shooter->shooterGlyph =
                    Label("Glyph", button->GetTransform(), {0.5f, 0.5f}, {120.f, 120.f}, "?", 72.f);
                // The kind's picture on a light plate, so that its own colours show whatever
                // the button's colour.
                GameObject* icon = GameObject::Create("Icon", &button->GetTransform());
                // With a centred pivot the plate reaches from 62 below the button's centre to 42
                // above it, which leaves the upper part to the badge.
                Rect(*icon, {0.5f, 0.5f}, {104.f, 104.f}, {0.f, -10.f});
                auto* iconPlate = icon->AddComponent<Engine::Image>();
                iconPlate->SetSprite("IconDisc");
                iconPlate->SetColor({0.9f, 0.9f, 0.92f, 1.f});
                iconPlate->SetRaycastTarget(false);
                // Only the image is disabled; the object stays active, so anything drawn into it
                // later is not hidden by its parent.
                iconPlate->SetEnabled(false);  // shown with a picture
                shooter->shooterIcon = &icon->GetTransform();
                // The bullet count on a dark badge in the top-right corner, inside the button.
                GameObject* badge = GameObject::Create("CountBadge", &button->GetTransform());
                // Offsets count from the top-right corner: with a centred pivot, 66 wide at -35
                // spans -68 to -2, and 44 high at -24 spans -46 to -2, a margin of 2 on both
                // sides.
                Rect(*badge, {1.f, 1.f}, {66.f, 44.f}, {-35.f, -24.f});
                auto* plate = badge->AddComponent<Engine::Image>();
                plate->SetColor({0.f, 0.f, 0.f, 0.7f});
                plate->SetRaycastTarget(false);
                shooter->bulletNumber = Label("BulletNumber", badge->GetTransform(), {0.5f, 0.5f},
                                              {66.f, 44.f}, "0", 34.f);

                // A child of the root and not of the button, drawn without taking part in presses,
                // so the button still works under the hand.
                GameObject* hand = GameObject::Create("HandTutorial", &root.GetTransform());
                Rect(*hand, {0.5f, 0.5f}, {90.f, 90.f}, {40.f, -40.f});
                auto* finger = hand->AddComponent<Engine::Image>();
                finger->SetRaycastTarget(false);
                finger->SetSprite("FingerRing");
                finger->SetColor({1.f, 1.f, 1.f, 0.8f});
                hand->AddComponent<FireHandAnim>()->hand = &hand->GetTransform();
                // Switched off last, once the hand is complete; HideHnad switches it off again
                // after the first click.
                hand->SetActive(false);
                shooter->handTutorail = hand;
            }};
}

}  // namespace Gulpa
