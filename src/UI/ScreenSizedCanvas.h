#pragma once
// Keeps a world-space canvas at one size on the screen, facing the camera, wherever the main
// camera is: each frame its scale is set so that one canvas unit spans 1 / UnitsPerScreenHeight
// of the screen's height, as the screen-space canvases' units do. The hole's clock stays as
// readable when the camera pulls back as when it is close.
#include "Engine/Core/Component.h"

namespace Gulpa {

class ScreenSizedCanvas : public Engine::Component {
public:
    float UnitsPerScreenHeight = 1920.f;

    void LateUpdate() override;
};

}  // namespace Gulpa
