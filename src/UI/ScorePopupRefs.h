#pragma once
// Spawns the "+score" pop-ups from a pool; each hides itself (back to the pool) after 2 s of
// real time.
#include "Engine/Core/Component.h"
#include "Kit/Pool/ObjectPool.h"

namespace Gulpa {

class ScorePopupRefs : public Engine::Component {
public:
    static constexpr float kPopupSeconds = 2.f;

    ZarnKit::ObjectPool* ScoreTextPool = nullptr;  // its template carries a ScoreFlyEffect

    void ShowScoreEffect(float score);
};

}  // namespace Gulpa
