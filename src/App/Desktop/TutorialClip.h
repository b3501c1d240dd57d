#pragma once
// The tutorial's instruction clip, drawn rather than decoded: a finger drags the floating
// joystick left and right and the hole follows it over the ground. One frame for the player's
// time, as shapes in the video's rectangle.
#include <vector>

#include "Engine/Render/UiDrawList.h"

namespace Gulpa::App {

// Seconds of one sweep when the clip gives no length.
inline constexpr double kTutorialClipSeconds = 2.4;

std::vector<Engine::UiItem> TutorialClipFrame(const Engine::UiItem& video);

}  // namespace Gulpa::App
