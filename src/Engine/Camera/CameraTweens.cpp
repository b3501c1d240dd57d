/*
 * Animates a camera's field of view through its getter and setter, so each value passes the
 * setter's clamp.
 */
#include "Engine/Camera/CameraTweens.h"

#include "Engine/Tween/Tweens.h"

namespace Engine::Tweens {

TweenHandle FieldOfView(Camera& camera, float end, float duration) {
    Camera* c = &camera;
    return FloatTo([c] { return c->FieldOfView(); }, [c](float v) { c->SetFieldOfView(v); }, end,
                   duration, camera);
}

}  // namespace Engine::Tweens
