/*
 * Assembles the boss fight: the boss with its collider, animator and health bar, a trigger point,
 * the screen overlays with the fire panel, and the controller that receives the booster widgets.
 * BuildBossFight runs the builders and links their results, because the boss and the monster
 * controller need objects that other builders make. The trigger point, both captions and the fire
 * panel start inactive, and nothing here activates them. FireButtons finds the buttons under the
 * fire panel, and the press and release functions send them pointer events directly.
 */
#include "Scenes/BossFight.h"

#include <memory>
#include <string>
#include <vector>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Template.h"
#include "Engine/Physics/PrimitiveColliders.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Game/Boss/BoosTriggerDetector.h"
#include "Game/Boss/BossAnimPanel.h"
#include "Game/Boss/BossController.h"
#include "Game/Boss/HealthBar.h"
#include "Game/Boss/MonsterController.h"
#include "Game/Boss/ShootAllTrigger.h"
#include "Game/Boss/ShooterRef.h"
#include "Game/Boss/ShooterTemplate.h"
#include "Game/Data/GameContent.h"
#include "Game/Data/ModelParts.h"
#include "Scenes/SceneUi.h"

namespace Gulpa::Scenes {

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

constexpr float kTriggerClearance = 0.1f;  // above the ground, so that only the boss touches it

// Adds one CompoundCollider whatever the spec's shape: a single shape becomes a compound with one
// part, so both cases share the same conversion.
void AddCollider(GameObject& object, const ColliderSpec& spec) {
    auto addPart = [](Engine::CompoundCollider& compound, ColliderShape shape, Vector3 size,
                      Vector3 center, Vector3 rotation) {
        const Engine::Quaternion turn = Engine::Euler(rotation);
        // For spheres and capsules size.x is a diameter: a value of 3 gives a radius of 1.5. A
        // sphere ignores the rotation and the other two sizes; a capsule takes size.y as its
        // height. A part that is itself marked Compound matches no branch and adds nothing, so
        // compounds do not nest.
        if (shape == ColliderShape::Box)
            compound.AddBox(center, size, turn);
        else if (shape == ColliderShape::Sphere)
            compound.AddSphere(center, 0.5f * size.x);
        else if (shape == ColliderShape::Capsule)
            compound.AddCapsule(center, 0.5f * size.x, size.y, turn);
    };
    auto* compound = object.AddComponent<Engine::CompoundCollider>();
    if (spec.Shape == ColliderShape::Compound) {
        for (const ColliderPart& part : spec.Parts)
            addPart(*compound, part.Shape, part.Size, part.Center, part.Rotation);
    } else {
        addPart(*compound, spec.Shape, spec.Size, spec.Center, spec.Rotation);
    }
}

std::shared_ptr<const Engine::AnimatorController> BossAnimator(const BossModel& boss) {
    // A trigger without an entry in the model's animation table gets a length of one second.
    auto seconds = [&](const char* trigger) {
        const auto it = boss.Animations.find(trigger);
        return it == boss.Animations.end() ? 1.f : it->second;
    };
    auto controller = std::make_shared<Engine::AnimatorController>();
    // Each state but Idle is entered by its own trigger, from whatever state is current. Only
    // Landing has an exit transition, back to Idle; the others are left only when another trigger
    // fires.
    controller->AddState("Idle")
        .AddState("Landing", seconds(BossController::kTrLanding), false)
        .AddState("Walking", seconds(BossController::kTrWalking), true)
        .AddState("Death", seconds(BossController::kTrDeath), false)
        .AddState("Attack", seconds(BossController::kTrAttack), false)
        .AddAnyStateTransition("Landing", BossController::kTrLanding)
        .AddAnyStateTransition("Walking", BossController::kTrWalking)
        .AddAnyStateTransition("Death", BossController::kTrDeath)
        .AddAnyStateTransition("Attack", BossController::kTrAttack)
        .AddExitTransition("Landing", "Idle");
    return controller;
}

// A bar on a world-space canvas above the boss's head.
HealthBar* BuildHealthBar(Transform& boss, float height) {
    GameObject* canvasObject = GameObject::Create("HealthBarCanvas", &boss);
    canvasObject->GetTransform().SetLocalPosition({0.f, height, 0.f});
    // Shrinks canvas units to world units: the 300 by 40 canvas measures 3 by 0.4 under an
    // unscaled boss.
    canvasObject->GetTransform().SetLocalScale(Vector3(0.01f));
    canvasObject->AddComponent<Engine::Canvas>()->SetRenderMode(
        Engine::CanvasRenderMode::WorldSpace);
    canvasObject->AddComponent<RectTransform>()->SetSizeDelta({300.f, 40.f});
    GameObject* barObject = FullScreen("Bar", canvasObject->GetTransform());
    Picture(*barObject, {0.1f, 0.1f, 0.1f, 0.8f}, Touches::Caught);
    auto* slider = barObject->AddComponent<Engine::Slider>();
    slider->SetInteractable(false);
    GameObject* fill = FullScreen("Fill", barObject->GetTransform());
    Engine::Image* fillImage = Picture(*fill, Engine::Color::White(), Touches::PassThrough);
    slider->SetFillRect(fill->GetComponent<RectTransform>());
    auto* bar = canvasObject->AddComponent<HealthBar>();
    bar->slider = slider;
    bar->image = fillImage;
    bar->SetColor(false);
    return bar;
}

BossController* BuildBoss(Transform& root, const BossModel& model) {
    GameObject* boss = GameObject::Create(model.Name.empty() ? "Boss" : model.Name.c_str(), &root);
    boss->GetTransform().SetPosition(model.BossStartPos);
    boss->SetTag(ShootAllTrigger::kBossTag);
    // A collider without a body: only the final trigger (which has one) reacts to it, not the
    // hole's trigger it lunges into at the end.
    AddCollider(*boss, model.Collider);
    boss->AddComponent<BoosTriggerDetector>();
    boss->AddComponent<Engine::MeshRenderer>()->Parts = RenderParts(model.Parts);
    auto* animator = boss->AddComponent<Engine::Animator>();
    animator->SetController(BossAnimator(model));

    // A child of the boss, so the target point moves with it; the controller gets the transform
    // instead of a fixed position.
    GameObject* target = GameObject::Create("BossTarget", &boss->GetTransform());
    target->GetTransform().SetLocalPosition(model.TargetOffset);

    auto* controller = boss->AddComponent<BossController>();
    controller->animator = animator;
    controller->bossStartPos = model.BossStartPos;
    controller->bossEndPos = model.BossEndPos;
    controller->bossTargetPos = &target->GetTransform();
    // The bar hangs 2.4 above the target point: a TargetOffset.y of 3 puts it 5.4 above the boss's
    // origin.
    controller->healthBar = BuildHealthBar(boss->GetTransform(), model.TargetOffset.y + 2.4f);
    return controller;
}

GameObject* BuildTriggerPoint(Transform& root, const BossModel& model) {
    GameObject* trigger = GameObject::Create("TriggerPoint", &root);
    trigger->GetTransform().SetPosition(model.TriggerPosition);
    trigger->SetTag(kBossTriggerTag);
    auto* box = trigger->AddComponent<Engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(model.TriggerSize);
    // Lifts the box so that its underside clears the object's origin: a height of 2 puts the
    // centre at 1.1, and the box spans 0.1 to 2.1.
    box->SetCenter({0.f, 0.5f * model.TriggerSize.y + kTriggerClearance, 0.f});
    // A trigger contact needs a body on one side, and the boss has none. Kinematic and without
    // gravity, this one stays where it is placed.
    auto* body = trigger->AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    trigger->AddComponent<ShootAllTrigger>();
    trigger->SetActive(false);
    return trigger;
}

// The screen part: the overlays and the fire panel, on the HUD canvas. The overlays' holder has
// no graphic of its own, so it catches no touches.
BossAnimPanel* BuildOverlays(Transform& canvas, GameObject*& firePanel) {
    GameObject* ui = FullScreen("BossFightUi", canvas);
    auto* panel = ui->AddComponent<BossAnimPanel>();
    // The hint sits right above the fire buttons, where holding fires.
    Engine::Text* tap = PlatedCaption("TapToFire", ui->GetTransform(), {0.5f, 0.f}, {760.f, 90.f},
                                      {0.f, 570.f}, "TAP & HOLD TO FIRE", 60.f);
    // PlatedCaption returns the text; its parent is the plate. Switching the parent hides or shows
    // both, while switching the text alone would leave an empty plate.
    panel->taptoFireUi = &tap->GetTransform().Parent()->GetGameObject();
    panel->taptoFireUi->SetActive(false);
    Engine::Text* intro = PlatedCaption("FightIntro", ui->GetTransform(), {0.5f, 0.6f},
                                        {900.f, 200.f}, Vector2(0.f), "BOSS FIGHT!", 120.f);
    panel->bossFghtBlockerAnim = &intro->GetTransform().Parent()->GetGameObject();
    panel->bossFghtBlockerAnim->SetActive(false);

    // Above the banner strip (150 units), like the booster row.
    firePanel =
        Element("FireHolder", ui->GetTransform(), {0.5f, 0.f}, {1080.f, 360.f}, {0.f, 330.f});
    firePanel->SetActive(false);
    return panel;
}

// An empty reference of the booster widgets gets a hidden object, so that the sequence can show
// and hide it like a real button.
GameObject* OrStandIn(GameObject* widget, const char* name, Transform& holder) {
    if (widget)
        return widget;
    GameObject* standIn = GameObject::Create(name, &holder);
    standIn->SetActive(false);
    return standIn;
}

MonsterController* BuildMonsterController(const BoosterWidgetsRefs& boosters) {
    // Created without a parent, so hiding the boss panel does not deactivate the controller along
    // with it.
    GameObject* object = GameObject::Create("MonsterController");
    auto* monster = object->AddComponent<MonsterController>();
    Transform& holder = object->GetTransform();
    monster->timeBooster = OrStandIn(boosters.TimeBooster, "TimeBooster", holder);
    monster->sizeBooster = OrStandIn(boosters.SizeBooster, "SizeBooster", holder);
    monster->powerBooster = OrStandIn(boosters.PowerBooster, "PowerBooster", holder);
    monster->tempTimeBooster = OrStandIn(boosters.TempTimeBooster, "TempTimeBooster", holder);
    monster->tempMagnetBooster = OrStandIn(boosters.TempMagnetBooster, "TempMagnetBooster", holder);
    monster->tempSpeedBooster = OrStandIn(boosters.TempSpeedBooster, "TempSpeedBooster", holder);
    monster->Tut_TempBooster =
        OrStandIn(boosters.TempBoosterTutorial, "TempBoosterTutorial", holder);
    monster->shooterData = GameContent::Shooters();
    monster->collectables = GameContent::Collectables();
    monster->shooterPrefab = ShooterTemplate();
    return monster;
}

}  // namespace

BossFightRefs BuildBossFight(Transform& canvas, GameObject& bossPanel,
                             const BoosterWidgetsRefs& boosters) {
    BossFightRefs refs;
    // The local shared pointer keeps the model alive while the builders read it by reference.
    const std::shared_ptr<const BossModel> model = GameContent::Boss();
    Transform& arena = bossPanel.GetTransform();

    refs.BossPanel = &bossPanel;
    refs.Boss = BuildBoss(arena, *model);
    refs.Health = refs.Boss->healthBar;
    refs.TriggerPoint = BuildTriggerPoint(arena, *model);
    GameObject* firePanel = nullptr;
    refs.Overlays = BuildOverlays(canvas, firePanel);
    refs.FireHolder = &firePanel->GetTransform();
    refs.Boss->FireHolder = firePanel;
    refs.Boss->BossAnimPanel = refs.Overlays;
    refs.Boss->TriggerPoint = refs.TriggerPoint;

    refs.Monster = BuildMonsterController(boosters);
    refs.Monster->bossPanel = &bossPanel;
    // Needs FireHolder, which is set above from the overlays' result. FireButtons searches the
    // same transform, so a shooter placed elsewhere would not be found.
    refs.Monster->parentObject = refs.FireHolder;
    return refs;
}

// Lists the buttons in child order. The result is a snapshot: it does not follow shooters added or
// destroyed later.
std::vector<Engine::Button*> FireButtons(const BossFightRefs& refs) {
    std::vector<Engine::Button*> buttons;
    if (!refs.FireHolder)
        return buttons;
    for (std::size_t i = 0; i < refs.FireHolder->ChildCount(); ++i) {
        GameObject& child = refs.FireHolder->GetChild(i).GetGameObject();
        // Children without a ShooterRef are passed over, and so are shooters already marked for
        // destruction, which can still be listed as children.
        if (const ShooterRef* shooter = child.GetComponent<ShooterRef>();
            shooter && !child.IsDestroyRequested())
            buttons.push_back(shooter->shootBtn);
    }
    return buttons;
}

void PressFireButton(Engine::Button& button) {
    // Without a current event system only the selection is skipped; the press is still delivered.
    if (Engine::EventSystem* events = Engine::EventSystem::Current())
        events->SetSelectedGameObject(&button.GetGameObject());
    Engine::PointerEventData press;
    press.PressedObject = &button.GetGameObject();
    // Calls the handler directly, with no hit test, so whatever covers the button does not matter.
    // The press has no end of its own: the caller follows it with ReleaseFireButton.
    static_cast<Engine::PointerHandler&>(button).OnPointerDown(press);
}

// The counterpart of PressFireButton, meant for the same button. It leaves the event system's
// selection as it is.
void ReleaseFireButton(Engine::Button& button) {
    Engine::PointerEventData release;
    release.PressedObject = &button.GetGameObject();
    static_cast<Engine::PointerHandler&>(button).OnPointerUp(release);
}

}  // namespace Gulpa::Scenes
