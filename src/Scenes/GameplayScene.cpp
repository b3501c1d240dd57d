#include "Scenes/GameplayScene.h"

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Loop/World.h"
#include "Engine/Physics/Layers.h"
#include "Engine/Physics/PrimitiveColliders.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
#include "Game/Hole/ClockController.h"
#include "Game/Hole/ClockView.h"
#include "Game/Hole/FallenDetector.h"
#include "Game/Hole/Ground.h"
#include "Game/Hole/GroundMaterialController.h"
#include "Game/Hole/GulpaGameController.h"
#include "Game/Hole/HoleCameraController.h"
#include "Game/Hole/HoleController.h"
#include "Game/Hole/HoleJoystick.h"
#include "Game/Hole/HoleUiRefs.h"
#include "Game/Hole/HoleVfx.h"
#include "Game/Hole/LevelController.h"
#include "Game/Hole/Magnet.h"
#include "Kit/Pool/ObjectPool.h"
#include "UI/GameplayUiRefs.h"
#include "UI/LevelCompleteUi.h"
#include "UI/ScoreFlyEffect.h"
#include "UI/ScorePopupRefs.h"
#include "UI/UiController.h"

namespace Gulpa::Scenes {

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

GameplaySceneRefs g_last;

GameObject* Object(const char* name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent);
}

// A UI element under parent, anchored at anchor with the given size.
RectTransform* Widget(GameObject*& out, const char* name, Transform* parent, Vector2 anchor,
                      Vector2 size, Vector2 position = Vector2(0.f)) {
    out = Object(name, parent);
    auto* rect = out->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

Engine::Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 position,
                    float fontSize = 48.f) {
    GameObject* o = nullptr;
    Widget(o, name, parent, anchor, {400.f, 80.f}, position);
    auto* text = o->AddComponent<Engine::Text>();
    text->SetFontSize(fontSize);
    text->SetRaycastTarget(false);
    return text;
}

Engine::Button* MakeButton(const char* name, Transform* parent, Vector2 anchor, Vector2 position) {
    GameObject* o = nullptr;
    Widget(o, name, parent, anchor, {140.f, 140.f}, position);
    auto* image = o->AddComponent<Engine::Image>();
    auto* button = o->AddComponent<Engine::Button>();
    button->SetTargetGraphic(image);
    return button;
}

// A round HUD button with a symbol on it.
void Decorate(Engine::Button& button, const char* symbol) {
    if (auto* image = button.GetComponent<Engine::Image>()) {
        image->SetSprite("RoundButton");
        image->SetColor({0.1f, 0.12f, 0.18f, 0.6f});
    }
    Engine::Text* label = Label("Symbol", &button.GetTransform(), {0.5f, 0.5f}, {0.f, 0.f}, 72.f);
    label->SetText(symbol);
}

std::shared_ptr<const Engine::AnimatorController> LevelBarAnimator() {
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("Idle").AddState("Win", 1.f, false);
    controller->AddAnyStateTransition("Idle", "Idle").AddAnyStateTransition("Win", "Win");
    return controller;
}

Engine::Template ScorePopupTemplate() {
    return {"ScorePopup", [](GameObject& root) {
                auto* rect = root.AddComponent<RectTransform>();
                rect->SetSizeDelta({300.f, 80.f});
                auto* text = root.AddComponent<Engine::Text>();
                text->SetRaycastTarget(false);
                root.AddComponent<ScoreFlyEffect>()->NumberText = text;
            }};
}

Engine::Template PlainPopupTemplate(const char* name) {
    return {name, [](GameObject& root) {
                root.AddComponent<RectTransform>()->SetSizeDelta({300.f, 80.f});
                auto* text = root.AddComponent<Engine::Text>();
                text->SetRaycastTarget(false);
                root.AddComponent<ScoreFlyEffect>()->NumberText = text;
            }};
}

// What the window draws of the hole: a rim on the ground around the opening and a dark pit below
// it, sized for the outline at scale 1 so that both grow with the hole.
void AddHoleLook(Transform& hole) {
    GameObject* look = Object("HoleLook", &hole);
    auto* pit = look->AddComponent<Engine::MeshRenderer>();
    pit->Lit = false;
    const float d = 2.f * kHoleRadius;
    pit->Parts = {
        {Engine::RenderShape::Tube,
         {d, 3.f, d},
         {0.f, -1.5f, 0.f},
         Engine::IdentityRotation(),
         {0.04f, 0.04f, 0.07f, 1.f}},
        {Engine::RenderShape::Disc,
         {d, 1.f, d},
         {0.f, -2.99f, 0.f},
         Engine::IdentityRotation(),
         {0.f, 0.f, 0.f, 1.f}},
        {Engine::RenderShape::Ring,
         {d * 1.12f, 1.f, d * 1.12f},
         {0.f, 0.01f, 0.f},
         Engine::IdentityRotation(),
         {0.95f, 0.95f, 1.f, 1.f}},
    };
}

struct CameraParts {
    HoleCameraController* Controller;
    Transform* HoleCamT;
    Transform* CamDefaultT;
    Transform* CamMonsterT;
    Engine::Camera* Camera;
};

CameraParts BuildCameraRig(Transform& hole) {
    GameObject* rigRoot = Object("CameraRig");
    auto* controller = rigRoot->AddComponent<HoleCameraController>();
    GameObject* boosterCam = Object("BoosterCam", &rigRoot->GetTransform());
    GameObject* gameplayCam = Object("GameplayCam", &boosterCam->GetTransform());
    GameObject* camera = Object("Main Camera", &gameplayCam->GetTransform());
    camera->SetTag(Engine::Camera::MainCameraTag);
    auto* cam = camera->AddComponent<Engine::Camera>();
    cam->SetFieldOfView(60.f);
    // Anchors of the camera: above and behind the hole during play, further back for the fight.
    GameObject* camDefault = Object("CamDefault", &rigRoot->GetTransform());
    camDefault->GetTransform().SetLocalPosition({0.f, 9.f, -6.5f});
    camDefault->GetTransform().SetLocalEulerAngles({55.f, 0.f, 0.f});
    GameObject* camMonster = Object("CamMonster", &rigRoot->GetTransform());
    camMonster->GetTransform().SetLocalPosition({0.f, 7.f, -9.f});
    camMonster->GetTransform().SetLocalEulerAngles({35.f, 0.f, 0.f});
    camera->GetTransform().SetLocalPosition(camDefault->GetTransform().LocalPosition());
    camera->GetTransform().SetLocalRotation(camDefault->GetTransform().LocalRotation());
    controller->HoleT = &hole;
    controller->BoosterCamT = &boosterCam->GetTransform();
    controller->GameplayCamT = &gameplayCam->GetTransform();
    controller->MainCam = cam;
    controller->DefaultFov = 60.f;
    controller->ZoomFov = 75.f;
    return {controller, &camera->GetTransform(), &camDefault->GetTransform(),
            &camMonster->GetTransform(), cam};
}

}  // namespace

GameplaySceneRefs BuildGameplayScene() {
    GameplaySceneRefs refs;

    // Controllers. The game flow starts one frame after the scene, when every listener is in.
    GameObject* flowObject = Object("GulpaGameController");
    refs.Flow = flowObject->AddComponent<GulpaGameController>();
    refs.Level = Object("LevelController")->AddComponent<LevelController>();
    refs.Clock = Object("ClockController")->AddComponent<ClockController>();

    // The hole: its trigger around the opening, the magnet, effects and world-space UI.
    GameObject* holeObject = Object("Hole");
    refs.Hole = holeObject->AddComponent<HoleController>();
    auto* trigger = holeObject->AddComponent<Engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    // It reaches well below the ground: a prop dropping through must not leave it (and stand on
    // the solid ground again) before it is clear of the ground's box.
    trigger->SetCenter({0.f, -1.f, 0.f});
    trigger->SetSize({2.6f * kHoleRadius, 3.f, 2.6f * kHoleRadius});
    GameObject* magnetObject = Object("Magnet", &holeObject->GetTransform());
    auto* magnetTrigger = magnetObject->AddComponent<Engine::SphereCollider>();
    magnetTrigger->SetIsTrigger(true);
    magnetObject->AddComponent<Magnet>();
    magnetObject->SetActive(false);
    refs.Hole->Magnet = magnetObject;

    GameObject* vfxObject = Object("HoleVfx", &holeObject->GetTransform());
    auto* vfx = vfxObject->AddComponent<HoleVfx>();
    vfx->SizeVfxLightRay = &Object("SizeLightRay", &vfxObject->GetTransform())->GetTransform();
    vfx->SizeVfxRays =
        Object("SizeRays", &vfxObject->GetTransform())->AddComponent<Engine::ParticleEffect>();
    vfx->PowerBoosterVfx =
        Object("PowerVfx", &vfxObject->GetTransform())->AddComponent<Engine::ParticleEffect>();
    vfx->MagnetVfx =
        Object("MagnetVfx", &vfxObject->GetTransform())->AddComponent<Engine::ParticleEffect>();
    refs.Hole->Vfx = vfx;
    AddHoleLook(holeObject->GetTransform());

    GameObject* holeCanvas = Object("HoleUi", &holeObject->GetTransform());
    holeCanvas->GetTransform().SetLocalPosition({0.f, 0.05f, -0.9f});
    holeCanvas->GetTransform().SetLocalScale(Vector3(0.004f));
    auto* worldCanvas = holeCanvas->AddComponent<Engine::Canvas>();
    worldCanvas->SetRenderMode(Engine::CanvasRenderMode::WorldSpace);
    holeCanvas->AddComponent<RectTransform>()->SetSizeDelta({400.f, 200.f});
    auto* holeUi = holeCanvas->AddComponent<HoleUiRefs>();
    GameObject* barObject = nullptr;
    Widget(barObject, "SizeThresholdBar", &holeCanvas->GetTransform(), {0.5f, 0.2f}, {300.f, 24.f});
    holeUi->HoleSizeThresholdBarFill = barObject->AddComponent<Engine::Image>();
    holeUi->HoleSizeThresholdBarFill->SetType(Engine::ImageType::Filled);
    holeUi->HoleSizeThresholdBarFill->SetFillAmount(0.f);
    GameObject* clockObject = nullptr;
    Widget(clockObject, "HoleClock", &holeCanvas->GetTransform(), {0.5f, 0.7f}, {300.f, 80.f});
    refs.ClockDisplay = clockObject->AddComponent<ClockView>();
    refs.ClockDisplay->_clockTime =
        Label("ClockTime", &clockObject->GetTransform(), {0.5f, 0.5f}, {0.f, 0.f});
    GameObject* clockBar = nullptr;
    Widget(clockBar, "ClockBar", &clockObject->GetTransform(), {0.5f, 0.f}, {300.f, 16.f});
    refs.ClockDisplay->_remainingTimeBarFill = clockBar->AddComponent<Engine::Image>();
    refs.ClockDisplay->_remainingTimeBarFill->SetType(Engine::ImageType::Filled);
    holeUi->HoleClock = clockObject;
    refs.Hole->HoleUi = holeUi;
    refs.Clock->_clockView = refs.ClockDisplay;

    // The hole's own 2D outline, in the 2D plane (kept out of the hole's hierarchy).
    GameObject* hole2d = Object("Hole2D");
    refs.Hole->Hole2dCollider = hole2d->AddComponent<Engine::PolygonCollider2D>();
    refs.Hole->Hole2dCollider->SetPoints(HoleOutline(kHoleOutlinePoints, kHoleRadius));

    // The ground: outline of the loaded level, set at every load.
    refs.Ground = Ground::Create(nullptr, {{-6.f, -9.f}, {6.f, -9.f}, {6.f, 9.f}, {-6.f, 9.f}});
    refs.Ground->Hole = refs.Hole;
    // The ground is drawn from the mesh the physics uses, with the opening cut out.
    refs.Ground->GeneratedMeshCollider->GetGameObject()
        .AddComponent<Engine::MeshRenderer>()
        ->FollowMeshCollider = true;
    auto* materials = refs.Ground->GetGameObject().AddComponent<GroundMaterialController>();
    materials->GroundRenderer =
        refs.Ground->GeneratedMeshCollider->GetGameObject().AddComponent<GroundMaterialSlot>();
    refs.Hole->Ground2dCollider = refs.Ground->Ground2dCollider;
    refs.Hole->GroundCollider = refs.Ground->GroundCollider;
    refs.Hole->GeneratedMeshCollider = refs.Ground->GeneratedMeshCollider;

    // Fallen props land in this volume below the ground.
    GameObject* detectorObject = Object("FallenDetector");
    detectorObject->GetTransform().SetPosition({0.f, kDetectorDepth, 0.f});
    auto* detectorVolume = detectorObject->AddComponent<Engine::BoxCollider>();
    detectorVolume->SetIsTrigger(true);
    detectorVolume->SetSize({80.f, 2.f, 80.f});
    refs.Detector = detectorObject->AddComponent<FallenDetector>();
    refs.Detector->Hole = refs.Hole;

    // Camera rig.
    CameraParts camera = BuildCameraRig(holeObject->GetTransform());
    refs.CameraRig = camera.Controller;
    refs.MainCamera = camera.Camera;
    refs.Hole->HoleCamT = camera.HoleCamT;
    refs.Hole->CamDefaultT = camera.CamDefaultT;
    refs.Hole->CamMonsterT = camera.CamMonsterT;

    // HUD canvas: the joystick's zone first, so that every widget above it keeps its touches.
    GameObject* canvasObject = Object("GameplayCanvas");
    canvasObject->AddComponent<Engine::Canvas>();
    Transform* canvas = &canvasObject->GetTransform();
    GameObject* zone = Object("Joystick", canvas);
    zone->AddComponent<RectTransform>()->Stretch();
    auto* zoneImage = zone->AddComponent<Engine::Image>();
    zoneImage->SetColor({1.f, 1.f, 1.f, 0.f});
    refs.Joystick = zone->AddComponent<Engine::FloatingJoystick>();
    GameObject* background = nullptr;
    RectTransform* backgroundRect =
        Widget(background, "Background", &zone->GetTransform(), {0.f, 0.f}, {300.f, 300.f});
    auto* backgroundImage = background->AddComponent<Engine::Image>();
    backgroundImage->SetRaycastTarget(false);
    backgroundImage->SetSprite("JoystickBackground");
    backgroundImage->SetColor({1.f, 1.f, 1.f, 0.35f});
    GameObject* handle = nullptr;
    RectTransform* handleRect =
        Widget(handle, "Handle", &background->GetTransform(), {0.5f, 0.5f}, {120.f, 120.f});
    auto* handleImage = handle->AddComponent<Engine::Image>();
    handleImage->SetRaycastTarget(false);
    handleImage->SetSprite("JoystickKnob");
    handleImage->SetColor({1.f, 1.f, 1.f, 0.85f});
    refs.Joystick->SetBackground(backgroundRect);
    refs.Joystick->SetHandle(handleRect);
    refs.JoystickRules = zone->AddComponent<HoleJoystick>();
    refs.Hole->Joystick = refs.Joystick;

    GameObject* hudObject = Object("GameplayUi", canvas);
    hudObject->AddComponent<RectTransform>()->Stretch();
    auto* hud = hudObject->AddComponent<GameplayUiRefs>();
    Transform* hudT = &hudObject->GetTransform();
    hud->LevelNoText = Label("LevelNo", hudT, {0.5f, 1.f}, {0.f, -120.f}, 64.f);
    hud->AttemptText = Label("Attempt", hudT, {0.5f, 1.f}, {0.f, -190.f});
    GameObject* bar = nullptr;
    Widget(bar, "LevelBar", hudT, {0.5f, 1.f}, {630.f, 40.f}, {0.f, -260.f});
    // The bar's track under its fill.
    auto* track = bar->AddComponent<Engine::Image>();
    track->SetColor({0.f, 0.f, 0.f, 0.35f});
    track->SetRaycastTarget(false);
    hud->LevelBarAnim = bar->AddComponent<Engine::Animator>();
    hud->LevelBarAnim->SetController(LevelBarAnimator());
    hud->LevelBarVfx =
        Object("LevelBarVfx", &bar->GetTransform())->AddComponent<Engine::ParticleEffect>();
    GameObject* fill = nullptr;
    Widget(fill, "Fill", &bar->GetTransform(), {0.5f, 0.5f}, {630.f, 40.f});
    hud->LevelProgressFillImage = fill->AddComponent<Engine::Image>();
    hud->LevelProgressFillImage->SetType(Engine::ImageType::Filled);
    hud->LevelProgressFillImage->SetRaycastTarget(false);
    hud->FillWidth = 600.f;
    GameObject* current = nullptr;
    hud->CurrentScoreMsg =
        Widget(current, "CurrentScoreMsg", &bar->GetTransform(), {0.f, 0.5f}, {200.f, 60.f});
    hud->CurrentScoreText =
        Label("CurrentScore", &current->GetTransform(), {0.5f, 0.5f}, {0.f, 50.f});
    GameObject* high = nullptr;
    hud->HighScoreMsg =
        Widget(high, "HighScoreMsg", &bar->GetTransform(), {0.f, 0.5f}, {200.f, 60.f});
    hud->HighscoreText = Label("Highscore", &high->GetTransform(), {0.5f, 0.5f}, {0.f, -50.f});
    hud->DragTut = Object("DragTutorial", hudT);
    hud->DragTut->AddComponent<RectTransform>()->SetSizeDelta({500.f, 200.f});
    hud->RestartBtn = MakeButton("RestartBtn", hudT, {0.f, 1.f}, {110.f, -120.f});
    hud->ZoomBtn = MakeButton("ZoomBtn", hudT, {1.f, 1.f}, {-110.f, -120.f});
    Decorate(*hud->RestartBtn, "\u21BB");  // a circular arrow
    Decorate(*hud->ZoomBtn, "\u2295");     // a circled plus

    GameObject* popups = Object("ScorePopups", canvas);
    popups->AddComponent<RectTransform>()->SetAnchoredPosition({0.f, 200.f});
    auto* pool = popups->AddComponent<ZarnKit::ObjectPool>();
    pool->objectToPool = ScorePopupTemplate();
    pool->amountToPool = 8;
    pool->ObjectParent = &popups->GetTransform();
    auto* popupRefs = popups->AddComponent<ScorePopupRefs>();
    popupRefs->ScoreTextPool = pool;

    GameObject* vfxPopups = Object("HolePopups", canvas);
    vfxPopups->AddComponent<RectTransform>()->SetAnchoredPosition({0.f, 100.f});
    vfx->TimePopupContainer = &vfxPopups->GetTransform();
    vfx->SpeedPopupContainer = &vfxPopups->GetTransform();
    vfx->SizeTextPopupContainer = &vfxPopups->GetTransform();
    vfx->TimeBoosterVfxPrefab = PlainPopupTemplate("TimePopup");
    vfx->SpeedBoosterVfxPrefab = PlainPopupTemplate("SpeedPopup");
    vfx->SizeTextVfxPrefab = PlainPopupTemplate("SizePopup");

    GameObject* levelComplete = Object("LevelCompleteUi", canvas);
    levelComplete->AddComponent<RectTransform>()->Stretch();
    auto* levelCompleteUi = levelComplete->AddComponent<LevelCompleteUi>();
    Label("LevelCompleteText", &levelComplete->GetTransform(), {0.5f, 0.6f}, {0.f, 0.f}, 96.f)
        ->SetText("LEVEL COMPLETE");
    levelComplete->SetActive(false);

    // The boss sequence root holds the arena; the fight's screen part goes on the HUD canvas.
    GameObject* bossPanel = Object("BossPanel");
    bossPanel->SetActive(false);

    GameObject* uiObject = Object("UiController");
    refs.Ui = uiObject->AddComponent<UiController>();
    refs.Ui->GameplayUi = hud;
    refs.Ui->LevelCompleteUi = levelCompleteUi;
    refs.Ui->ScorePopupUi = popupRefs;
    refs.Ui->bossPanelSeq = bossPanel;

    refs.Boosters = BuildBoosterWidgets(*canvas);
    refs.Panels = BuildGamePanels(*canvas, *refs.Ui);
    refs.Boss = BuildBossFight(*canvas, *bossPanel, refs.Boosters);
    refs.Dialogs = BuildDialogs(*canvas);

    Object("EventSystem")->AddComponent<Engine::EventSystem>();

    refs.Flow->UiController = refs.Ui;
    refs.Flow->LevelController = refs.Level;
    refs.Flow->ClockController = refs.Clock;
    refs.Flow->HoleController = refs.Hole;
    g_last = refs;
    return refs;
}

int RegisterGameplayScene() {
    Engine::SceneRegistry& scenes = Engine::World::Current().Scenes();
    if (const int index = scenes.IndexOf(kGameplaySceneName); index >= 0)
        return index;
    return scenes.Register(kGameplaySceneName, [] { BuildGameplayScene(); });
}

const GameplaySceneRefs& LastGameplayScene() {
    return g_last;
}

}  // namespace Gulpa::Scenes
