/*
 * Builds the dialogs and gathers pointers to them in one DialogsRefs. Three of them are first
 * looked for among the world's roots and built only when no copy is found; the overlay and the two
 * rate prompts are built anew on each call, under the canvas passed in. Each builder creates the
 * widgets, stores them in the fields of the component that drives them, and ends by hiding the
 * part that is to appear later. Where a component sits matters: some stay on an active object
 * beside or above the hidden part, others sit on the hidden panel itself.
 */
#include "Scenes/Dialogs.h"

#include "Engine/Loop/World.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"
#include "Scenes/SceneUi.h"
#include "UI/Dialogs/AdsMessagesView.h"
#include "UI/Dialogs/AdsMessagesViewRefs.h"
#include "UI/Dialogs/ConnectivityDialogView.h"
#include "UI/Dialogs/ConnectivityDialogViewRefs.h"
#include "UI/Dialogs/InternetCheck.h"
#include "UI/Dialogs/NeverSleep.h"
#include "UI/Dialogs/RateUs.h"
#include "UI/Dialogs/RateUsController.h"
#include "UI/Dialogs/ViewRateUs.h"

namespace Gulpa::Scenes {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vector2;

// At 0.6 alpha the layer still lets the scene behind show through at less than half its
// brightness.
const Color kDim{0.f, 0.f, 0.f, 0.6f};
const Color kToast{0.1f, 0.1f, 0.12f, 0.9f};

// A caption line across a card, the card's main button, its close button.
constexpr Vector2 kLineSize{760.f, 90.f};
constexpr Vector2 kWideButton{480.f, 130.f};
constexpr Vector2 kCloseButton{100.f, 100.f};

// The first root of the world that carries a T (a persistent copy from an earlier build).
template <class T>
T* SurvivingRoot() {
    // Looks only at components on the roots themselves, not on their children. A persistent
    // component must therefore sit directly on its root, or the next build misses it and adds a
    // second copy.
    for (GameObject* root : Engine::World::Current().Roots())
        if (T* found = root->GetComponent<T>())
            return found;
    // Null is the normal answer on the first build and tells the caller to create the object.
    return nullptr;
}

// A full-screen layer that dims and blocks what is behind it, with a card in the middle.
GameObject* DimmedCard(GameObject& layer, Vector2 cardSize) {
    // The layer's picture covers the whole screen and takes the touches that miss the card. The
    // card is a child of the layer, so it draws above the dimming, and hiding the layer hides
    // both.
    Picture(layer, kDim, Touches::Caught);
    GameObject* card = Element("Card", layer.GetTransform(), kCentre, cardSize);
    Picture(*card, kCard, Touches::Caught);
    return card;
}

// Makes a root of its own rather than a child of the HUD canvas, since SurvivingRoot searches
// roots only. The sort order decides which canvas lies on top.
GameObject* CanvasRoot(const char* name, int sortOrder) {
    GameObject* root = GameObject::Create(name);
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetSortOrder(sortOrder);
    canvas->SetFitsReference(true);
    return root;
}

// Both components go on the root, which stays active; only the layer below it is switched off.
// Besides returning the view, this fills ConnectivityOkButton in refs, so the caller sets that
// field itself only when it reuses a copy.
ConnectivityDialogView* BuildConnectivityDialog(DialogsRefs& refs) {
    GameObject* root = CanvasRoot("ConnectivityDialog", kConnectivityDialogSortOrder);
    auto* widgets = root->AddComponent<ConnectivityDialogViewRefs>();
    auto* view = root->AddComponent<ConnectivityDialogView>();
    // BuildDialogs reads the OK button back through m_Refs when the dialog is reused, so this link
    // has to stay set for as long as the view lives.
    view->m_Refs = widgets;

    GameObject* layer = FullScreen("NoInternetDialog", root->GetTransform());
    GameObject* card = DimmedCard(*layer, {860.f, 620.f});
    Transform& box = card->GetTransform();
    Caption("Title", box, kTop, kLineSize, {0.f, -110.f}, "NO INTERNET", 80.f);
    Caption("Message", box, kCentre, kLineSize, {0.f, 40.f}, "Check your connection and try again.",
            44.f);
    widgets->m_OkButton =
        LabelledButton("OkButton", box, kBottom, {420.f, 130.f}, {0.f, 120.f}, "OK", kConfirm);
    // A sibling of the card rather than its child, so the text can stay on show while the card is
    // hidden. As the later sibling it draws above the card.
    GameObject* connecting = FullScreen("ConnectingText", layer->GetTransform());
    Caption("Label", connecting->GetTransform(), kCentre, kLineSize, Vector2(0.f), "CONNECTING...",
            64.f);
    connecting->SetActive(false);

    widgets->m_UIObject = layer;
    widgets->m_Dialogue = card;
    widgets->m_ConnectingText = connecting;
    // Hides the card and the connecting text together, as both are children of the layer.
    layer->SetActive(false);
    refs.ConnectivityOkButton = widgets->m_OkButton;
    return view;
}

// Built like the connectivity dialog, with the components on an active root and the visible part
// below it, but without a dimming layer, so play goes on behind it.
AdsMessagesView* BuildAdsMessages() {
    GameObject* root = CanvasRoot("AdsMessages", kAdsMessagesSortOrder);
    auto* widgets = root->AddComponent<AdsMessagesViewRefs>();
    auto* view = root->AddComponent<AdsMessagesView>();
    view->m_Refs = widgets;
    // Just below the middle of the screen; it rises from there. Catches no touches.
    GameObject* toast =
        Element("Toast", root->GetTransform(), kCentre, {760.f, 140.f}, {0.f, -200.f});
    // The box sits at zero inside an outer element of the same size. The outer element carries the
    // position on the screen and is what gets switched on and off, while the box carries the
    // picture and can be moved or scaled without disturbing that position.
    GameObject* box = Element("Box", toast->GetTransform(), kCentre, {760.f, 140.f});
    Picture(*box, kToast, Touches::PassThrough);
    Caption("Message", box->GetTransform(), kCentre, {720.f, 110.f}, Vector2(0.f),
            "NO VIDEO AVAILABLE RIGHT NOW", 44.f);
    widgets->m_UIObject = toast;
    widgets->m_Dialogue = box;
    toast->SetActive(false);
    return view;
}

// InternetCheck sits on the holder, which stays active, and the overlay is a child that starts
// hidden. If the component were on the overlay, it would be switched off along with it.
void BuildOverlay(Transform& canvas, DialogsRefs& refs) {
    GameObject* holder = FullScreen("InternetCheck", canvas);
    auto* check = holder->AddComponent<InternetCheck>();
    GameObject* overlay = FullScreen("NoInternetOverlay", holder->GetTransform());
    GameObject* card = DimmedCard(*overlay, {860.f, 620.f});
    Transform& box = card->GetTransform();
    Caption("Title", box, kTop, kLineSize, {0.f, -110.f}, "YOU ARE OFFLINE", 72.f);
    Caption("Message", box, kCentre, kLineSize, {0.f, 40.f}, "The game waits for your connection.",
            44.f);
    check->tryAgainButton = LabelledButton("TryAgainButton", box, kBottom, kWideButton,
                                           {0.f, 120.f}, "TRY AGAIN", kConfirm);
    check->internetDialog = overlay;
    overlay->SetActive(false);
    refs.Overlay = check;
    refs.OverlayTryAgainButton = check->tryAgainButton;
}

// The controller has an object of its own beside the panel, so it stays active while the panel is
// hidden. The view sits on the panel and is inactive with it. Both hold the same panel in
// pnlRateUs, so either can show or hide it.
void BuildRatePrompt(Transform& canvas, DialogsRefs& refs) {
    GameObject* controllerObject = FullScreen("RateUsController", canvas);
    auto* controller = controllerObject->AddComponent<RateUsController>();
    GameObject* panel = FullScreen("RateUsPanel", canvas);
    GameObject* card = DimmedCard(*panel, {860.f, 700.f});
    Transform& box = card->GetTransform();
    Caption("Title", box, kTop, kLineSize, {0.f, -120.f}, "ENJOYING GULPA?", 76.f);
    Caption("Message", box, kCentre, kLineSize, {0.f, 60.f}, "Tell us with a rating in the store.",
            44.f);
    auto* view = panel->AddComponent<ViewRateUs>();
    view->btnRateUs =
        LabelledButton("RateButton", box, kBottom, kWideButton, {0.f, 130.f}, "RATE US", kConfirm);
    view->btnClose =
        LabelledButton("CloseButton", box, kTopRight, kCloseButton, {-60.f, -60.f}, "X", kPlain);
    view->pnlRateUs = panel;
    controller->pnlRateUs = panel;
    panel->SetActive(false);
    refs.RateUsPrompt = controller;
    refs.RateUsView = view;
}

// The older prompt: its buttons are bound to it here; nothing in the game opens it.
void BuildLegacyRatePrompt(Transform& canvas, DialogsRefs& refs) {
    // The RateUs component sits on the panel itself, with no separate active controller as in
    // BuildRatePrompt.
    GameObject* panel = FullScreen("RateUs", canvas);
    GameObject* card = DimmedCard(*panel, {860.f, 600.f});
    Transform& box = card->GetTransform();
    Caption("Title", box, kTop, kLineSize, {0.f, -120.f}, "RATE GULPA", 76.f);
    auto* rateUs = panel->AddComponent<RateUs>();
    // Each listener keeps its own copy of this reference and tests it before the call, so a click
    // that comes when the prompt is gone does nothing. A captured raw pointer could not be tested
    // that way.
    Engine::Ref<RateUs> prompt(rateUs);
    Engine::Button* yes =
        LabelledButton("YesButton", box, kBottom, kWideButton, {0.f, 130.f}, "YES", kConfirm);
    yes->OnClick().AddListener([prompt] {
        if (prompt)
            prompt->OnYesClick();
    });
    Engine::Button* cross =
        LabelledButton("CrossButton", box, kTopRight, kCloseButton, {-60.f, -60.f}, "X", kPlain);
    cross->OnClick().AddListener([prompt] {
        if (prompt)
            prompt->OnCrossClick();
    });
    panel->SetActive(false);
    refs.LegacyRateUs = rateUs;
    refs.LegacyRateUsYesButton = yes;
    refs.LegacyRateUsCrossButton = cross;
}

}  // namespace

// Each of the three persistent objects is looked up separately, so if only one is missing, only
// that one is created. The scene's own dialogs are built afterwards without a lookup.
DialogsRefs BuildDialogs(Transform& canvas) {
    DialogsRefs refs;
    refs.Connectivity = SurvivingRoot<ConnectivityDialogView>();
    // A reused dialog skips BuildConnectivityDialog, which would have filled in the button, so the
    // button is taken from the surviving view's own widgets.
    if (refs.Connectivity)
        refs.ConnectivityOkButton = refs.Connectivity->m_Refs->m_OkButton;
    else
        refs.Connectivity = BuildConnectivityDialog(refs);
    refs.AdToast = SurvivingRoot<AdsMessagesView>();
    if (!refs.AdToast)
        refs.AdToast = BuildAdsMessages();
    refs.ScreenKeeper = SurvivingRoot<NeverSleep>();
    if (!refs.ScreenKeeper)
        refs.ScreenKeeper = GameObject::Create("NeverSleep")->AddComponent<NeverSleep>();

    // Under a shared canvas later children draw above earlier ones, so this order puts the rate
    // prompts above the offline overlay.
    BuildOverlay(canvas, refs);
    BuildRatePrompt(canvas, refs);
    BuildLegacyRatePrompt(canvas, refs);
    return refs;
}

}  // namespace Gulpa::Scenes
