#pragma once
// The level clock's display over the hole: the time as minutes and seconds and a bar that drains
// towards zero, green while more than half the time is left, yellow down to a quarter, then red
// with the warning animation. It answers the hub's GetClockView once initialised.
#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Color.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/UI/Graphic.h"
#include "Kit/Types/Records.h"

namespace Gulpa {

class ClockView : public Engine::Component {
public:
    ~ClockView() override;

    Engine::Animator* ClockAC = nullptr;
    Engine::Text* _clockTime = nullptr;
    Engine::Transform* _viewContainer = nullptr;
    Engine::Image* _remainingTimeBarFill = nullptr;
    float DefaultScale = 0.6118121f;
    Engine::Color DefaultColor{0.f, 1.f, 0.f, 1.f};
    Engine::Color YellowWarningColor{1.f, 0.92156863f, 0.015686275f, 1.f};
    Engine::Color RedWarningColor{1.f, 0.f, 0.f, 1.f};

    void Initialize();
    // warningTime is not used: the colours follow half and a quarter of the total.
    void UpdateClockView(const std::string& timeInString, int remainingTime, int totalTime,
                         int warningTime);
    void UpdateTime(const std::string& time);
    void UpdateTimeBar(int remainingTime, int timeForLevel, int warningTime);
    void ShowWarningAnimation();
    void StopWarningAnimation();

    GetClockViewEventData GetClockView() const { return _clockViewEventData; }

protected:
    void OnDisable() override;

private:
    void TweenBarColour(const Engine::Color& colour);
    Engine::Transform& View() const { return _viewContainer ? *_viewContainer : GetTransform(); }

    GetClockViewEventData _clockViewEventData;
    Engine::TweenHandle _colourTween;
};

}  // namespace Gulpa
