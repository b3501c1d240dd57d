#pragma once
// Tween shortcuts for cameras. The camera is the tween's target: Tweens::Kill(camera) stops it.
#include "Engine/Camera/Camera.h"
#include "Engine/Tween/TweenHandle.h"

namespace Engine::Tweens {

// The vertical field of view, in degrees.
TweenHandle FieldOfView(Camera& camera, float end, float duration);

}  // namespace Engine::Tweens
