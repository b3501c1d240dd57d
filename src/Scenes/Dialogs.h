#pragma once
// The dialogs beside the gameplay: no-internet dialog and overlay, rate prompt, the
// no-advertisement toast, and the screen keeper.
//
// The no-internet dialog, the toast and the screen keeper survive scene loads, each as a root of
// its own (the two dialogs on their own canvases, drawn above the HUD). Building the gameplay
// scene again reuses the copies that survived instead of adding second ones. The overlay and the
// rate prompts belong to the scene and go under the HUD canvas.
#include "Engine/Core/GameObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/Selectable.h"

namespace Gulpa {
class AdsMessagesView;
class ConnectivityDialogView;
class InternetCheck;
class NeverSleep;
class RateUs;
class RateUsController;
class ViewRateUs;
}  // namespace Gulpa

namespace Gulpa::Scenes {

// Sort orders of the persistent canvases: above the HUD (0), the toast above the dialog.
inline constexpr int kConnectivityDialogSortOrder = 100;
inline constexpr int kAdsMessagesSortOrder = 110;

struct DialogsRefs {
    ConnectivityDialogView* Connectivity = nullptr;
    Engine::Button* ConnectivityOkButton = nullptr;
    InternetCheck* Overlay = nullptr;
    Engine::Button* OverlayTryAgainButton = nullptr;
    RateUsController* RateUsPrompt = nullptr;
    ViewRateUs* RateUsView = nullptr;
    RateUs* LegacyRateUs = nullptr;
    Engine::Button* LegacyRateUsYesButton = nullptr;
    Engine::Button* LegacyRateUsCrossButton = nullptr;
    AdsMessagesView* AdToast = nullptr;
    NeverSleep* ScreenKeeper = nullptr;
};

// Builds the dialogs under the HUD canvas (the persistent ones as their own roots, or reused).
DialogsRefs BuildDialogs(Engine::Transform& canvas);

}  // namespace Gulpa::Scenes
