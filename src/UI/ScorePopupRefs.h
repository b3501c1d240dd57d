#pragma once
// Spawns the "+score" pop-ups from a pool; each hides itself (back to the pool) after 2 s of
// real time. Pop-ups in flight at once take different places (the first free of a few slots
// around the home), so that props falling together do not pile their numbers into one stack;
// when every slot is in flight, the oldest pop-up (the nearest to the end of its flight) makes way.
#include <array>

#include "Engine/Core/Component.h"
#include "Engine/Core/Object.h"
#include "Kit/Pool/ObjectPool.h"

namespace Gulpa {

class ScorePopupRefs : public Engine::Component {
public:
    static constexpr float kPopupSeconds = 2.f;

    // The slots, from the home: the centre, then left and right of it, then a row lower, far
    // enough down that a pop-up rising from it stays clear of a newer one in the row above.
    static constexpr std::array<Engine::Vector2, 6> kSlots = {{{0.f, 0.f},
                                                               {-270.f, -20.f},
                                                               {270.f, -20.f},
                                                               {0.f, -190.f},
                                                               {-270.f, -210.f},
                                                               {270.f, -210.f}}};

    ZarnKit::ObjectPool* ScoreTextPool = nullptr;  // its template carries a ScoreFlyEffect

    void ShowScoreEffect(float score);

private:
    // A slot with no pop-up in flight, after sending the oldest away when every one is taken.
    std::size_t FreeSlot();

    std::array<Engine::Ref<Engine::GameObject>, kSlots.size()> _inSlot;
    std::array<std::size_t, kSlots.size()> _shownAs{};  // the order in which each was shown
    std::size_t _shown = 0;
};

}  // namespace Gulpa
