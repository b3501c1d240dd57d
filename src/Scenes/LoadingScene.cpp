/*
 * Builds the loading scene's objects in code and registers the scene ahead of the gameplay scene.
 * The canvas, progress bar and RAM field are made first, because the loading component picked by a
 * setting is then wired to them. Pointers gather in one local struct, which is returned and also
 * copied to the file-wide g_last. A callback on the event system object empties that copy when its
 * own scene goes.
 */
#include "Scenes/LoadingScene.h"

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Log/Debug.h"
#include "Engine/Loop/World.h"
#include "Engine/Resources/Settings.h"
#include "Engine/Scenes/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
#include "Game/Configurations/ConfigsInjector.h"
#include "Scenes/DebugSilencing.h"
#include "Scenes/GameplayScene.h"
#include "Scenes/PersistentObjects.h"
#include "Scenes/SceneRefsReset.h"
#include "Scenes/SceneUi.h"
#include "Startup/FirebaseInitializer.h"
#include "Startup/LoadingController.h"
#include "Startup/LoadingTimeout.h"
#include "Startup/LoadingViewController.h"
#include "UI/LoadingView.h"

namespace Gulpa::Scenes {

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Transform;

LoadingSceneRefs g_last;

// A new kind needs a value here, a name in ChosenLoading and a case in the switch of
// BuildLoadingScene.
enum class LoadingKind { ViewController, Timeout, Controller };

// Names are compared exactly, case included: "loadingtimeout" matches nothing, logs the warning
// and yields ViewController.
LoadingKind ChosenLoading() {
    const std::string name =
        Engine::Settings::GetString("Startup.LoadingComponent", "LoadingViewController");
    if (name == "LoadingTimeout")
        return LoadingKind::Timeout;
    if (name == "LoadingController")
        return LoadingKind::Controller;
    // The default name also gets this far, so it is tested here to keep the warning for unknown
    // names.
    if (name != "LoadingViewController")
        Engine::Debug::LogWarning("Setting Startup.LoadingComponent: unknown component '" + name +
                                  "'; LoadingViewController is used");
    return LoadingKind::ViewController;
}

}  // namespace

LoadingSceneRefs BuildLoadingScene() {
    LoadingSceneRefs refs;
    AddDebugCheckerWhenAsked();
    // Fills the configuration registry a frame after the scene starts (the game flow loads it
    // again when its own scene starts).
    GameObject::Create("ConfigsInjector")->AddComponent<ZarnKit::Configurations::ConfigsInjector>();
    const PersistentAnalyticsRefs analytics = BuildPersistentAnalytics();
    refs.Analytics = analytics.Manager;
    refs.AnalyticsStartup = analytics.Startup;
    GameObject* canvasObject = GameObject::Create("LoadingCanvas");
    canvasObject->AddComponent<Engine::Canvas>()->SetFitsReference(true);
    Transform* canvas = &canvasObject->GetTransform();
    canvasObject->AddComponent<RectTransform>()->Stretch();
    refs.View = canvasObject->AddComponent<LoadingView>();
    Picture(*FullScreen("Background", *canvas), kCard, Touches::PassThrough);

    GameObject* frame = Element("LoadingBar", *canvas, {0.5f, 0.25f}, {800.f, 60.f});
    frame->AddComponent<Engine::Image>()->SetColor({0.15f, 0.15f, 0.2f, 1.f});
    // Smaller than its 800 by 60 frame, so a border of 10 units at the sides and 8 above and below
    // stays visible.
    GameObject* fillObject =
        Element("LoadingBarFill", frame->GetTransform(), {0.5f, 0.5f}, {780.f, 44.f});
    auto* fill = fillObject->AddComponent<Engine::Image>();
    // Progress shows through the fill amount, not the width; 0 starts the bar empty.
    fill->SetType(Engine::ImageType::Filled);
    fill->SetFillMethod(Engine::FillMethod::Horizontal);
    fill->SetFillAmount(0.f);
    fill->SetRaycastTarget(false);
    refs.View->LoadingBarFill = fill;

    Caption("LoadingText", *canvas, {0.5f, 0.25f}, {800.f, 90.f}, {0.f, 100.f}, "LOADING...", 56.f);

    // The RAM threshold field and its button are a debugging aid: built always (the loading
    // component reads the field), shown only when the setting asks for them.
    GameObject* entry = Element("RamEntry", *canvas, {0.5f, 0.12f}, {400.f, 80.f}, {-120.f, 0.f});
    entry->AddComponent<Engine::Image>()->SetColor({0.9f, 0.9f, 0.92f, 1.f});
    refs.RamEntry = entry->AddComponent<Engine::InputField>();
    refs.RamEntry->SetContentType(Engine::InputContentType::IntegerNumber);
    Caption("RamCaption", entry->GetTransform(), kTop, {640.f, 50.f}, {0.f, 40.f},
            "RAM THRESHOLD (MB)", 36.f);
    // What is typed shows in the field, dark on its light face.
    Engine::Text* typed = Caption("RamText", entry->GetTransform(), kCentre, {380.f, 70.f},
                                  Engine::Vector2(0.f), "", 44.f);
    typed->SetColor({0.1f, 0.1f, 0.15f, 1.f});
    refs.RamEntry->SetTextComponent(typed);
    // Field and button sit as one centred pair: the field spans -320 to 80 around the shared
    // anchor and the button 120 to 320, a gap of 40.
    Engine::Button* confirm = LabelledButton("RamConfirm", *canvas, {0.5f, 0.12f}, {200.f, 80.f},
                                             {220.f, 0.f}, "SET", kConfirm);
    refs.RamConfirm = confirm;
    const bool showRam = Engine::Settings::GetBool(kShowRamThresholdSetting, false);
    entry->SetActive(showRam);
    confirm->GetGameObject().SetActive(showRam);

    // Instantiated like the persistent objects, so that it awakes and starts between the
    // analytics and the advertisements.
    GameObject* startup = Engine::Instantiate(Engine::Template{"Startup", {}});
    refs.Initializer = startup->AddComponent<FirebaseInitializer>();
    // Each case sets just its own pointer in refs, so the other two stay null and tell a reader
    // which kind runs.
    switch (ChosenLoading()) {
        case LoadingKind::ViewController: {
            auto* controller = startup->AddComponent<LoadingViewController>();
            controller->LoadingBarFill = fill;
            controller->inputField = refs.RamEntry;
            // The pointer is captured by value, since the local variable is gone by the time of a
            // click.
            refs.RamConfirm->OnClick().AddListener([controller] { controller->SetRAM(); });
            refs.ViewController = controller;
            break;
        }
        case LoadingKind::Timeout:
            refs.Timeout = startup->AddComponent<LoadingTimeout>();
            refs.Timeout->fill = fill;
            break;
        case LoadingKind::Controller:
            refs.Controller = startup->AddComponent<LoadingController>();
            // This kind takes the whole view, whose LoadingBarFill was set above, where the other
            // two take the image itself.
            refs.Controller->_loadingRefs = refs.View;
            break;
    }
    refs.Ads = BuildPersistentAds();
    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<Engine::EventSystem>();
    // The view's address identifies this scene. If a newer loading scene has already replaced
    // g_last, the addresses differ and the newer references stay. The pointer is only compared,
    // never followed.
    events->AddComponent<SceneRefsReset>([view = refs.View] {
        if (g_last.View == view)
            g_last = {};
    });
    // Copied last, once every field is filled; anything set on refs after this would be missing
    // from LastLoadingScene.
    g_last = refs;
    return refs;
}

int RegisterLoadingScene() {
    Engine::SceneRegistry& scenes = Engine::World::Current().Scenes();
    int index = scenes.IndexOf(kLoadingSceneName);
    if (index < 0)
        index = scenes.Register(kLoadingSceneName, [] { BuildLoadingScene(); });
    // Called even when the loading scene was already registered; it looks up its own name first,
    // so repeating it adds nothing. It must stay after the registration above to keep the build
    // order.
    RegisterGameplayScene();
    return index;
}

// The reference is to g_last itself, so its contents change with the next build or reset; copy the
// struct to keep a snapshot.
const LoadingSceneRefs& LastLoadingScene() {
    return g_last;
}

}  // namespace Gulpa::Scenes
