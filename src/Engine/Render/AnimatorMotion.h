#pragma once
// The motion an animator's state stands for, as a transform of the animated object in its own
// space: the window has no skeletal clips, so a state's name picks a simple procedural motion.
//   Land*   drops in from above and squashes on touch-down
//   Walk*, Run*, Move*   bobs and sways with each step
//   Death*, Die*   tips over backwards and sinks
//   Attack*, Hit*   lunges forward and back
// Any other state (Idle, ...) stands still.
#include <string_view>

#include <glm/mat4x4.hpp>

namespace Engine {

class Animator;

glm::mat4 StateMotion(std::string_view state, double secondsInState, double normalizedTime);
glm::mat4 AnimatorMotion(const Animator& animator);

}  // namespace Engine
