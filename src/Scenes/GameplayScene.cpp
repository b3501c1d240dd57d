#include "Scenes/GameplayScene.h"

#include "Audio/SoundsController.h"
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
#include "Game/Hole/Camera/HoleCameraController.h"
#include "Game/Hole/Clock/ClockController.h"
#include "Game/Hole/Clock/ClockView.h"
#include "Game/Hole/Flow/GulpaGameController.h"
#include "Game/Hole/Ground/Ground.h"
#include "Game/Hole/Ground/GroundMaterialController.h"
#include "Game/Hole/Ground/HoleController.h"
#include "Game/Hole/Ground/HoleJoystick.h"
#include "Game/Hole/Ground/HoleUiRefs.h"
#include "Game/Hole/Ground/HoleVfx.h"
#include "Game/Hole/Ground/Magnet.h"
#include "Game/Hole/Level/FallenDetector.h"
#include "Game/Hole/Level/LevelController.h"
#include "Kit/Pool/ObjectPool.h"
#include "Scenes/DebugSilencing.h"
#include "Scenes/SceneRefsReset.h"
#include "Scenes/SceneUi.h"
#include "UI/GameplayUiRefs.h"
#include "UI/LevelCompleteUi.h"
#include "UI/PopupFlight.h"
#include "UI/ScoreFlyEffect.h"
#include "UI/ScorePopupRefs.h"
#include "UI/ScreenSizedCanvas.h"
#include "UI/UiController.h"

namespace Gulpa::Scenes {

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

GameplaySceneRefs g_last;

constexpr Vector2 kLabelSize{400.f, 80.f};
constexpr float kLabelFontSize = 48.f;
constexpr Vector2 kHudButtonSize{140.f, 140.f};

// A round, dimmed HUD button; its symbol comes with AddSymbol.
Engine::Button* HudButton(const char* name, Transform& parent, Vector2 anchor, Vector2 position) {
    GameObject* o = Element(name, parent, anchor, kHudButtonSize, position);
    Engine::Image* image = Picture(*o, {0.1f, 0.12f, 0.18f, 0.6f}, Touches::Caught);
    image->SetSprite("RoundButton");
    return ButtonOn(*o, image);
}

void AddSymbol(Engine::Button& button, const char* symbol) {
    Caption("Symbol", button.GetTransform(), kCentre, kLabelSize, Vector2(0.f), symbol, 72.f);
}

std::shared_ptr<const Engine::AnimatorController> LevelBarAnimator() {
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("Idle").AddState("Win", 1.f, false);
    controller->AddAnyStateTransition("Idle", "Idle").AddAnyStateTransition("Win", "Win");
    return controller;
}

// A pop-up text on a dark plate that rises and fades on its own (the plate fades with it);
// removeWhenFlown for those nothing takes back.
Engine::Template PopupTemplate(std::string name, bool removeWhenFlown) {
    return {std::move(name), [removeWhenFlown](GameObject& root) {
                root.AddComponent<RectTransform>()->SetSizeDelta({240.f, 64.f});
                Picture(root, {0.f, 0.f, 0.f, 0.6f}, Touches::PassThrough);
                auto* text =
                    FullScreen("Number", root.GetTransform())->AddComponent<Engine::Text>();
                text->SetRaycastTarget(false);
                text->SetFontSize(40.f);
                root.AddComponent<ScoreFlyEffect>()->NumberText = text;
                root.AddComponent<PopupFlight>()->DestroyWhenDone = removeWhenFlown;
            }};
}

// What the window draws of the hole: a rim on the ground around the opening and a dark pit below
// it, sized for the outline at scale 1 so that both grow with the hole. Both show only where the
// ground is: at the ground's edge the opening reaches past it.
void AddHoleLook(Transform& hole) {
    GameObject* look = GameObject::Create("HoleLook", &hole);
    auto* pit = look->AddComponent<Engine::MeshRenderer>();
    pit->Lit = false;
    pit->Masking = Engine::MaskRole::ClippedToMask;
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
    GameObject* rigRoot = GameObject::Create("CameraRig");
    auto* controller = rigRoot->AddComponent<HoleCameraController>();
    GameObject* boosterCam = GameObject::Create("BoosterCam", &rigRoot->GetTransform());
    GameObject* gameplayCam = GameObject::Create("GameplayCam", &boosterCam->GetTransform());
    GameObject* camera = GameObject::Create("Main Camera", &gameplayCam->GetTransform());
    camera->SetTag(Engine::Camera::MainCameraTag);
    auto* cam = camera->AddComponent<Engine::Camera>();
    cam->SetFieldOfView(60.f);
    // Anchors of the camera: above and behind the hole during play, further back for the fight.
    GameObject* camDefault = GameObject::Create("CamDefault", &rigRoot->GetTransform());
    camDefault->GetTransform().SetLocalPosition({0.f, 9.f, -6.5f});
    camDefault->GetTransform().SetLocalEulerAngles({55.f, 0.f, 0.f});
    GameObject* camMonster = GameObject::Create("CamMonster", &rigRoot->GetTransform());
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

// The game flow and the controllers it calls. The flow starts one frame after the scene, when
// every listener is in.
void BuildControllers(GameplaySceneRefs& refs) {
    GameObject* flowObject = GameObject::Create("GulpaGameController");
    refs.Flow = flowObject->AddComponent<GulpaGameController>();
    refs.Level = GameObject::Create("LevelController")->AddComponent<LevelController>();
    refs.Clock = GameObject::Create("ClockController")->AddComponent<ClockController>();
}

// The hole: its trigger around the opening, the magnet, effects and its look; returns the effects,
// whose pop-ups go on the HUD canvas.
HoleVfx* BuildHole(GameplaySceneRefs& refs) {
    GameObject* holeObject = GameObject::Create("Hole");
    refs.Hole = holeObject->AddComponent<HoleController>();
    auto* trigger = holeObject->AddComponent<Engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    // It reaches well below the ground: a prop dropping through must not leave it (and stand on
    // the solid ground again) before it is clear of the ground's box.
    trigger->SetCenter({0.f, -1.f, 0.f});
    trigger->SetSize({2.6f * kHoleRadius, 3.f, 2.6f * kHoleRadius});
    GameObject* magnetObject = GameObject::Create("Magnet", &holeObject->GetTransform());
    auto* magnetTrigger = magnetObject->AddComponent<Engine::SphereCollider>();
    magnetTrigger->SetIsTrigger(true);
    magnetObject->AddComponent<Magnet>();
    magnetObject->SetActive(false);
    refs.Hole->Magnet = magnetObject;

    GameObject* vfxObject = GameObject::Create("HoleVfx", &holeObject->GetTransform());
    auto* vfx = vfxObject->AddComponent<HoleVfx>();
    vfx->SizeVfxLightRay =
        &GameObject::Create("SizeLightRay", &vfxObject->GetTransform())->GetTransform();
    vfx->SizeVfxRays = GameObject::Create("SizeRays", &vfxObject->GetTransform())
                           ->AddComponent<Engine::ParticleEffect>();
    vfx->PowerBoosterVfx = GameObject::Create("PowerVfx", &vfxObject->GetTransform())
                               ->AddComponent<Engine::ParticleEffect>();
    vfx->MagnetVfx = GameObject::Create("MagnetVfx", &vfxObject->GetTransform())
                         ->AddComponent<Engine::ParticleEffect>();
    refs.Hole->Vfx = vfx;
    AddHoleLook(holeObject->GetTransform());
    return vfx;
}

// The hole's clock and bars, held at one size on the screen and facing the camera.
void BuildHoleUi(GameplaySceneRefs& refs) {
    GameObject* holeObject = &refs.Hole->GetGameObject();
    GameObject* holeCanvas = GameObject::Create("HoleUi", &holeObject->GetTransform());
    holeCanvas->GetTransform().SetLocalPosition({0.f, 0.05f, -0.9f});
    holeCanvas->GetTransform().SetLocalScale(Vector3(0.004f));
    auto* worldCanvas = holeCanvas->AddComponent<Engine::Canvas>();
    worldCanvas->SetRenderMode(Engine::CanvasRenderMode::WorldSpace);
    holeCanvas->AddComponent<RectTransform>()->SetSizeDelta({300.f, 150.f});
    holeCanvas->AddComponent<ScreenSizedCanvas>();
    auto* holeUi = holeCanvas->AddComponent<HoleUiRefs>();
    // The clock's backdrop is its own object's image: it shows and hides with the clock.
    GameObject* clockObject = FullScreen("HoleClock", holeCanvas->GetTransform());
    Picture(*clockObject, {0.f, 0.f, 0.f, 0.55f}, Touches::PassThrough);
    refs.ClockDisplay = clockObject->AddComponent<ClockView>();
    refs.ClockDisplay->DefaultScale = 1.f;  // its layout is made at the size it shows
    refs.ClockDisplay->_clockTime = Caption("ClockTime", clockObject->GetTransform(), kTop,
                                            {280.f, 80.f}, {0.f, -50.f}, "", 64.f);
    GameObject* clockBar =
        Element("ClockBar", clockObject->GetTransform(), {0.5f, 0.f}, {260.f, 14.f}, {0.f, 44.f});
    refs.ClockDisplay->_remainingTimeBarFill = clockBar->AddComponent<Engine::Image>();
    refs.ClockDisplay->_remainingTimeBarFill->SetType(Engine::ImageType::Filled);
    GameObject* barObject = Element("SizeThresholdBar", holeCanvas->GetTransform(), {0.5f, 0.f},
                                    {260.f, 14.f}, {0.f, 20.f});
    holeUi->HoleSizeThresholdBarFill = barObject->AddComponent<Engine::Image>();
    holeUi->HoleSizeThresholdBarFill->SetType(Engine::ImageType::Filled);
    holeUi->HoleSizeThresholdBarFill->SetFillAmount(0.f);
    holeUi->HoleClock = clockObject;
    refs.Hole->HoleUi = holeUi;
    refs.Clock->_clockView = refs.ClockDisplay;
}

// The hole's 2D outline, the ground with the level's outline and the detector for fallen props.
void BuildGround(GameplaySceneRefs& refs) {
    // The hole's own 2D outline, in the 2D plane (kept out of the hole's hierarchy).
    GameObject* hole2d = GameObject::Create("Hole2D");
    refs.Hole->Hole2dCollider = hole2d->AddComponent<Engine::PolygonCollider2D>();
    refs.Hole->Hole2dCollider->SetPoints(HoleOutline(kHoleOutlinePoints, kHoleRadius));

    // The ground: outline of the loaded level, set at every load.
    refs.Ground = Ground::Create(nullptr, {{-6.f, -9.f}, {6.f, -9.f}, {6.f, 9.f}, {-6.f, 9.f}});
    refs.Ground->Hole = refs.Hole;
    // The ground is drawn from the meshes the physics uses, with the opening cut out (the tiled
    // collider hands its renderer the whole mesh).
    refs.Ground->GeneratedMeshCollider->GetGameObject().AddComponent<Engine::MeshRenderer>();
    auto* materials = refs.Ground->GetGameObject().AddComponent<GroundMaterialController>();
    materials->GroundRenderer =
        refs.Ground->GeneratedMeshCollider->GetGameObject().AddComponent<GroundMaterialSlot>();
    materials->LevelMaterials = LoadGroundMaterials("Assets/GroundMaterials");
    refs.Hole->Ground2dCollider = refs.Ground->Ground2dCollider;
    refs.Hole->GroundCollider = refs.Ground->GroundCollider;
    refs.Hole->GeneratedMeshCollider = refs.Ground->GeneratedMeshCollider;
    refs.Hole->Bounds = refs.Ground->Bounds;

    // Fallen props land in this volume below the ground.
    GameObject* detectorObject = GameObject::Create("FallenDetector");
    detectorObject->GetTransform().SetPosition({0.f, kDetectorDepth, 0.f});
    auto* detectorVolume = detectorObject->AddComponent<Engine::BoxCollider>();
    detectorVolume->SetIsTrigger(true);
    detectorVolume->SetSize({80.f, 2.f, 80.f});
    refs.Detector = detectorObject->AddComponent<FallenDetector>();
    refs.Detector->Hole = refs.Hole;
}

void BuildCamera(GameplaySceneRefs& refs) {
    CameraParts camera = BuildCameraRig(refs.Hole->GetTransform());
    refs.CameraRig = camera.Controller;
    refs.MainCamera = camera.Camera;
    refs.Hole->HoleCamT = camera.HoleCamT;
    refs.Hole->CamDefaultT = camera.CamDefaultT;
    refs.Hole->CamMonsterT = camera.CamMonsterT;
}

// The HUD canvas with the joystick's zone first, so that every widget above it keeps its touches.
Transform* BuildCanvasWithJoystick(GameplaySceneRefs& refs) {
    GameObject* canvasObject = GameObject::Create("GameplayCanvas");
    canvasObject->AddComponent<Engine::Canvas>()->SetFitsReference(true);
    Transform* canvas = &canvasObject->GetTransform();
    GameObject* zone = FullScreen("Joystick", *canvas);
    Picture(*zone, {1.f, 1.f, 1.f, 0.f}, Touches::Caught);
    refs.Joystick = zone->AddComponent<Engine::FloatingJoystick>();
    GameObject* background =
        Element("Background", zone->GetTransform(), {0.f, 0.f}, {300.f, 300.f});
    Picture(*background, {1.f, 1.f, 1.f, 0.35f}, Touches::PassThrough)
        ->SetSprite("JoystickBackground");
    GameObject* handle = Element("Handle", background->GetTransform(), kCentre, {120.f, 120.f});
    Picture(*handle, {1.f, 1.f, 1.f, 0.85f}, Touches::PassThrough)->SetSprite("JoystickKnob");
    refs.Joystick->SetBackground(background->GetComponent<RectTransform>());
    refs.Joystick->SetHandle(handle->GetComponent<RectTransform>());
    refs.JoystickRules = zone->AddComponent<HoleJoystick>();
    refs.Hole->Joystick = refs.Joystick;
    return canvas;
}

// The level, attempt, score and bar on their backdrop, and the restart and zoom buttons.
GameplayUiRefs* BuildHud(Transform& canvas) {
    GameObject* hudObject = FullScreen("GameplayUi", canvas);
    auto* hud = hudObject->AddComponent<GameplayUiRefs>();
    Transform& hudT = hudObject->GetTransform();
    const Vector2 top{0.5f, 1.f};
    // One backdrop under the level, attempt, score and bar, so that they never sit on the props;
    // wide enough for the score riding to either end of the bar.
    Picture(*Element("HudBackdrop", hudT, top, {840.f, 360.f}, {0.f, -225.f}),
            {0.f, 0.f, 0.f, 0.5f}, Touches::PassThrough);
    hud->LevelNoText = Caption("LevelNo", hudT, top, kLabelSize, {0.f, -120.f}, "", 64.f);
    hud->AttemptText = Caption("Attempt", hudT, top, kLabelSize, {0.f, -190.f}, "", kLabelFontSize);
    // Low enough that the score riding above the bar clears the attempt line.
    GameObject* bar = Element("LevelBar", hudT, top, {630.f, 40.f}, {0.f, -320.f});
    // The bar's track under its fill.
    Picture(*bar, {0.f, 0.f, 0.f, 0.35f}, Touches::PassThrough);
    hud->LevelBarAnim = bar->AddComponent<Engine::Animator>();
    hud->LevelBarAnim->SetController(LevelBarAnimator());
    hud->LevelBarVfx = GameObject::Create("LevelBarVfx", &bar->GetTransform())
                           ->AddComponent<Engine::ParticleEffect>();
    GameObject* fill = Element("Fill", bar->GetTransform(), kCentre, {630.f, 40.f});
    hud->LevelProgressFillImage = fill->AddComponent<Engine::Image>();
    hud->LevelProgressFillImage->SetType(Engine::ImageType::Filled);
    hud->LevelProgressFillImage->SetRaycastTarget(false);
    hud->FillWidth = 600.f;
    const Vector2 scoreMsgSize{200.f, 60.f};
    GameObject* current =
        Element("CurrentScoreMsg", bar->GetTransform(), {0.f, 0.5f}, scoreMsgSize);
    hud->CurrentScoreMsg = current->GetComponent<RectTransform>();
    hud->CurrentScoreText = Caption("CurrentScore", current->GetTransform(), kCentre, kLabelSize,
                                    {0.f, 50.f}, "", kLabelFontSize);
    GameObject* high = Element("HighScoreMsg", bar->GetTransform(), {0.f, 0.5f}, scoreMsgSize);
    hud->HighScoreMsg = high->GetComponent<RectTransform>();
    hud->HighscoreText = Caption("Highscore", high->GetTransform(), kCentre, kLabelSize,
                                 {0.f, -50.f}, "", kLabelFontSize);
    hud->DragTut = GameObject::Create("DragTutorial", &hudT);
    hud->DragTut->AddComponent<RectTransform>()->SetSizeDelta({500.f, 200.f});
    hud->RestartBtn = HudButton("RestartBtn", hudT, {0.f, 1.f}, {110.f, -120.f});
    hud->ZoomBtn = HudButton("ZoomBtn", hudT, {1.f, 1.f}, {-110.f, -120.f});
    AddSymbol(*hud->RestartBtn, "\u21BB");  // a circular arrow
    AddSymbol(*hud->ZoomBtn, "\u2295");     // a circled plus
    return hud;
}

// The score pop-ups (pooled) and the boosters' pop-ups of the hole's effects.
ScorePopupRefs* BuildPopups(Transform& canvas, HoleVfx& vfx) {
    GameObject* popups = GameObject::Create("ScorePopups", &canvas);
    popups->AddComponent<RectTransform>()->SetAnchoredPosition({0.f, 200.f});
    auto* pool = popups->AddComponent<ZarnKit::ObjectPool>();
    pool->objectToPool = PopupTemplate("ScorePopup", false);
    pool->amountToPool = 8;
    pool->ObjectParent = &popups->GetTransform();
    auto* popupRefs = popups->AddComponent<ScorePopupRefs>();
    popupRefs->ScoreTextPool = pool;

    GameObject* vfxPopups = GameObject::Create("HolePopups", &canvas);
    vfxPopups->AddComponent<RectTransform>()->SetAnchoredPosition({0.f, 100.f});
    vfx.TimePopupContainer = &vfxPopups->GetTransform();
    vfx.SpeedPopupContainer = &vfxPopups->GetTransform();
    vfx.SizeTextPopupContainer = &vfxPopups->GetTransform();
    vfx.TimeBoosterVfxPrefab = PopupTemplate("TimePopup", true);
    vfx.SpeedBoosterVfxPrefab = PopupTemplate("SpeedPopup", false);
    vfx.SizeTextVfxPrefab = PopupTemplate("SizePopup", false);
    return popupRefs;
}

LevelCompleteUi* BuildLevelComplete(Transform& canvas) {
    GameObject* levelComplete = FullScreen("LevelCompleteUi", canvas);
    auto* levelCompleteUi = levelComplete->AddComponent<LevelCompleteUi>();
    PlatedCaption("LevelCompleteText", levelComplete->GetTransform(), {0.5f, 0.6f}, {900.f, 160.f},
                  Vector2(0.f), "LEVEL COMPLETE", 96.f);
    levelComplete->SetActive(false);
    return levelCompleteUi;
}

}  // namespace

GameplaySceneRefs BuildGameplayScene() {
    GameplaySceneRefs refs;
    AddDebugCheckerWhenAsked();
    BuildControllers(refs);
    HoleVfx* vfx = BuildHole(refs);
    BuildHoleUi(refs);
    BuildGround(refs);
    BuildCamera(refs);
    Transform* canvas = BuildCanvasWithJoystick(refs);
    GameplayUiRefs* hud = BuildHud(*canvas);
    ScorePopupRefs* popupRefs = BuildPopups(*canvas, *vfx);
    LevelCompleteUi* levelCompleteUi = BuildLevelComplete(*canvas);

    // The boss sequence root holds the arena; the fight's screen part goes on the HUD canvas.
    GameObject* bossPanel = GameObject::Create("BossPanel");
    bossPanel->SetActive(false);

    GameObject* uiObject = GameObject::Create("UiController");
    refs.Ui = uiObject->AddComponent<UiController>();
    refs.Ui->GameplayUi = hud;
    refs.Ui->LevelCompleteUi = levelCompleteUi;
    refs.Ui->ScorePopupUi = popupRefs;
    refs.Ui->bossPanelSeq = bossPanel;

    refs.Boosters = BuildBoosterWidgets(*canvas);
    refs.Panels = BuildGamePanels(*canvas, *refs.Ui);
    refs.Boss = BuildBossFight(*canvas, *bossPanel, refs.Boosters);
    refs.Dialogs = BuildDialogs(*canvas);
    refs.AdsTests = BuildAdsTestPanel(*canvas);

    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<Engine::EventSystem>();
    events->AddComponent<SceneRefsReset>([flow = refs.Flow] {
        if (g_last.Flow == flow)
            g_last = {};
    });
    // The one audio player; it loads the sound table "Sounds" when it awakes.
    refs.Sounds = GameObject::Create("SoundsController")->AddComponent<SoundsController>();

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
