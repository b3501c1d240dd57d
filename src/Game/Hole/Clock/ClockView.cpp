/*
 * Shows the remaining time as text and as a bar whose length and colour follow the share of the
 * level time left. Initialize resets the look and subscribes the view to the hub; after that every
 * clock tick arrives through UpdateClockView. The text, bar and animator are optional and skipped
 * when null.
 */
#include "Game/Hole/Clock/ClockView.h"

#include "Engine/Tween/Tweens.h"
#include "Engine/UI/UiTweens.h"
#include "Kit/Events/EventManager.h"

namespace Gulpa {

using ZarnKit::Events::EventManager;
using ZarnKit::Events::Func;

// Initialize subscribes whether or not the view is active, so the removal from OnDisable is
// repeated here; the hub must not keep a pointer to a destroyed view.
ClockView::~ClockView() {
    EventManager::GetClockView -= Func<GetClockViewEventData>(this, &ClockView::GetClockView);
}

void ClockView::OnDisable() {
    EventManager::GetClockView -= Func<GetClockViewEventData>(this, &ClockView::GetClockView);
}

void ClockView::Initialize() {
    _clockViewEventData.ClockView = this;
    EventManager::GetClockView += Func<GetClockViewEventData>(this, &ClockView::GetClockView);
    if (_remainingTimeBarFill) {
        // A fill tween left from the last attempt would pull the bar away from full again.
        Engine::Tweens::Kill(*_remainingTimeBarFill);
        _remainingTimeBarFill->SetFillAmount(1.f);
        _remainingTimeBarFill->SetColor({0.f, 1.f, 0.f, 1.f});
    }
    StopWarningAnimation();
}

void ClockView::UpdateClockView(const std::string& timeInString, int remainingTime, int totalTime,
                                int warningTime) {
    UpdateTime(timeInString);
    UpdateTimeBar(remainingTime, totalTime, warningTime);
}

void ClockView::UpdateTime(const std::string& time) {
    if (_clockTime)
        _clockTime->SetText(time);
}

void ClockView::UpdateTimeBar(int remainingTime, int timeForLevel, int /*warningTime*/) {
    if (_remainingTimeBarFill) {
        // The tween lasts one second, the same as a clock tick, so the bar drains evenly. A total
        // of zero gives an empty bar instead of a division by zero.
        const float target =
            timeForLevel != 0 ? static_cast<float>(remainingTime) / static_cast<float>(timeForLevel)
                              : 0.f;
        Engine::Tweens::FillAmount(*_remainingTimeBarFill, target, 1.f)
            .SetEase(Engine::Ease::Linear);
    }
    // Whole-number limits: a total of 90 gives 45 and 22, so yellow covers 45 to 23 and red begins
    // at 21.
    const int half = timeForLevel / 2;
    const int quarter = timeForLevel / 4;
    if (remainingTime > half) {
        StopWarningAnimation();
    } else if (remainingTime > quarter) {
        TweenBarColour(YellowWarningColor);
    } else if (remainingTime == quarter) {
        StopWarningAnimation();
    } else {
        TweenBarColour(RedWarningColor);
        ShowWarningAnimation();
    }
}

void ClockView::TweenBarColour(const Engine::Color& colour) {
    if (!_remainingTimeBarFill)
        return;
    // Called again on every tick in the yellow and red ranges; the old tween goes first so that
    // two never paint the bar together.
    _colourTween.Kill();
    _colourTween = Engine::Tweens::ColorTo(*_remainingTimeBarFill, colour, 1.f);
}

void ClockView::ShowWarningAnimation() {
    Engine::Tweens::Kill(View());
    if (ClockAC)
        ClockAC->SetTrigger("Warning");
}

void ClockView::StopWarningAnimation() {
    // Stopped before the scale is written below, since a running scale tween would overwrite it.
    Engine::Tweens::Kill(View());
    if (ClockAC)
        ClockAC->SetTrigger("Idle");
    View().SetLocalScale({DefaultScale, DefaultScale, DefaultScale});
    // A colour tween still running from the tick before would paint over the default look.
    _colourTween.Kill();
    if (_remainingTimeBarFill)
        _remainingTimeBarFill->SetColor(DefaultColor);
}

}  // namespace Gulpa
