#pragma once
// Spawns the "+score" pop-ups from a pool; each hides itself (back to the pool) after 2 s of
// real time. Pop-ups in flight at once take different places (the first free of a few slots
// around the home), so that props falling together do not pile their numbers into one stack.
#include <array>

#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Kit/Pool/ObjectPool.h"

namespace Gulpa {

class ScorePopupRefs : public Engine::Component {
public:
    static constexpr float kPopupSeconds = 2.f;

    // The slots, from the home: the centre, then left and right of it, then a row lower.
    static constexpr std::array<Engine::Vector2, 6> kSlots = {{
        {0.f, 0.f}, {-270.f, -20.f}, {270.f, -20.f}, {0.f, -110.f}, {-270.f, -130.f},
        {270.f, -130.f}}};

    ZarnKit::ObjectPool* ScoreTextPool = nullptr;  // its template carries a ScoreFlyEffect

    void ShowScoreEffect(float score);

private:
    std::size_t FreeSlot() const;

    std::array<Engine::Ref<Engine::GameObject>, kSlots.size()> _inSlot;
    std::size_t _shown = 0;
};

}  // namespace Gulpa
