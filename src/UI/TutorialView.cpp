/*
 * Plays the tutorial's opening as a chain of tweens, each step started by the completion of the
 * one before: overlay, content, then video. The OK button runs on its own delay beside that chain.
 * Show can be called again at any moment, so it first stops what is running and resets scales and
 * colour. Pressing OK ends the view through EndTutorial.
 */
#include "UI/TutorialView.h"

#include "Analytics/AnalyticsManager.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/UiTweens.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

void TutorialView::OnEnable() {
    if (TutorialOkayBtn)
        TutorialOkayBtn->OnClick().AddListener([self = Engine::Ref<TutorialView>(this)] {
            if (self)
                self->EndTutorial();
        });
}

void TutorialView::OnDisable() {
    if (TutorialOkayBtn)
        TutorialOkayBtn->OnClick().RemoveAllListeners();
}

void TutorialView::Show() {
    GetGameObject().SetActive(true);
    // A level load during the timeline starts it again rather than running two.
    StopTimeline();
    if (TutorialContent) {
        TutorialContent->SetActive(false);
        TutorialContent->GetTransform().SetLocalScale(Engine::Vector3(0.f));
    }
    if (TutorialOkayBtn) {
        Engine::Transform& ok = TutorialOkayBtn->GetTransform();
        // StopTimeline does not cover the button, so its tween from an earlier Show is stopped
        // here.
        Engine::Tweens::Kill(ok);
        ok.SetLocalScale(Engine::Vector3(0.f));
        Engine::Tweens::Scale(ok, 1.f, kOkSeconds)
            .SetDelay(kOkDelay)
            .SetEase(Engine::Ease::OutSine);
    }
    if (TutorialBg) {
        TutorialBg->SetColor({0.f, 0.f, 0.f, 0.f});
        // Content and video hang on this fade's completion: the overlay is done at 0.5 + 0.15 =
        // 0.65 s, and only then does the content's own 1 s delay begin.
        Engine::Tweens::Fade(*TutorialBg, kOverlayAlpha, kOverlaySeconds)
            .SetDelay(kOverlayDelay)
            .SetEase(Engine::Ease::Linear)
            .OnComplete([self = Engine::Ref<TutorialView>(this)] {
                if (self)
                    self->ShowContent();
            });
    }
}

void TutorialView::Hide() {
    GetGameObject().SetActive(false);
}

void TutorialView::ShowContent() {
    if (!TutorialContent)
        return;
    // Activated at once but still at scale zero, so nothing is visible until the delayed tween
    // grows it.
    TutorialContent->SetActive(true);
    Engine::Tweens::Scale(TutorialContent->GetTransform(), 1.f, kContentSeconds)
        .SetDelay(kContentDelay)
        .SetEase(Engine::Ease::OutSine)
        .OnComplete([self = Engine::Ref<TutorialView>(this)] {
            // The delayed call has no object of its own to animate. Giving it this view as target
            // is what lets StopTimeline find it.
            if (self)
                Engine::Tweens::DelayedCall(kVideoDelay, [self] {
                    if (self)
                        self->StartVideo();
                }).SetTarget(self.Get());
        });
}

void TutorialView::StopTimeline() {
    // Reaches the pending video start, whose target is this view; the overlay and content tweens
    // have other targets and are stopped separately.
    Engine::Tweens::Kill(this);
    if (TutorialBg)
        Engine::Tweens::Kill(*TutorialBg);
    if (TutorialContent)
        Engine::Tweens::Kill(TutorialContent->GetTransform());
    if (TutorialVideo)
        TutorialVideo->Stop();
}

void TutorialView::StartVideo() {
    if (TutorialVideo)
        TutorialVideo->Play();
}

void TutorialView::EndTutorial() {
    Hide();
    ZarnKit::Events::EventManager::DoFireShowHideDragTutorialEvent(true);
    AnalyticsManager::LogTutorialVideoWatched();
}

}  // namespace Gulpa
