/*
 * Hands out component class indices from one atomic counter, and kNoIndex once kCapacity are
 * taken.
 */
#include "Engine/Core/ComponentClass.h"

namespace Engine::ComponentClass {

std::uint32_t NewIndex() {
    static std::atomic<std::uint32_t> next{0};
    const std::uint32_t index = next.fetch_add(1, std::memory_order_relaxed);
    return index < kCapacity ? index : kNoIndex;
}

}  // namespace Engine::ComponentClass
