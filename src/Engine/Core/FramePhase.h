#pragma once
// The per-frame phases a component can take part in; the world keeps a list of components for each.
#include <cstddef>
#include <cstdint>

namespace Engine {

enum class FramePhase : std::uint8_t { Fixed, Update, Late };
inline constexpr std::size_t kFramePhases = 3;

constexpr std::uint8_t PhaseBit(FramePhase phase) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(phase));
}

}  // namespace Engine
