#pragma once
// The first-level tutorial: a dark overlay fades in, the content panel with the instruction video
// pops in, the video starts, and an OK button appears after 4 s. OK closes the view, shows the
// HUD's drag hint and reports that the tutorial video was watched.
//
// Timeline from Show: overlay 0.5 - 0.65 s, content 1.65 - 1.8 s, video from 2.3 s (real time
// after the content), OK button 4 - 4.25 s.
#include "Engine/Core/Component.h"
#include "Engine/Core/GameObject.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Selectable.h"
#include "Engine/Video/VideoPlayer.h"
#include "UI/UiPanels.h"

namespace Gulpa {

class TutorialView : public Engine::Component, public ITutorialPanel {
public:
    static constexpr float kOverlayDelay = 0.5f;
    static constexpr float kOverlaySeconds = 0.15f;
    static constexpr float kOverlayAlpha = 0.95f;
    static constexpr float kContentDelay = 1.f;
    static constexpr float kContentSeconds = 0.15f;
    static constexpr float kVideoDelay = 0.5f;
    static constexpr float kOkDelay = 4.f;
    static constexpr float kOkSeconds = 0.25f;

    Engine::Image* TutorialBg = nullptr;
    Engine::GameObject* TutorialContent = nullptr;
    Engine::Button* TutorialOkayBtn = nullptr;
    Engine::VideoPlayer* TutorialVideo = nullptr;

    void Show() override;
    void Hide() override;
    void EndTutorial();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopTimeline();
    void ShowContent();
    void StartVideo();
};

}  // namespace Gulpa
