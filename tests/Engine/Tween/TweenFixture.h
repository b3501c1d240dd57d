#pragma once
// A fresh world at 50 fps with a float to tween and a log of what happened when.
#include <string>
#include <utility>
#include <vector>

#include "Engine/Time/Time.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/WorldFixture.h"

namespace EngineTest {

class TweenTest : public WorldTest {
protected:
    using Events = std::vector<std::pair<std::string, double>>;

    // Tweens `value` (or another float) from its present value to end.
    Engine::TweenHandle TweenValue(float end, float duration, float* target = nullptr) {
        float* v = target ? target : &value;
        return Engine::Tweens::FloatTo([v] { return *v; }, [v](float x) { *v = x; }, end, duration,
                                       v);
    }

    // A callback that logs name with the game time of the frame it ran in.
    std::function<void()> Note(std::string name) {
        return [this, name] { events.emplace_back(name, Engine::Time::GameTime()); };
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : events)
            names.push_back(e.first);
        return names;
    }
    double TimeOf(const std::string& name) const {
        for (const auto& e : events)
            if (e.first == name)
                return e.second;
        return -1.0;
    }
    int CountOf(const std::string& name) const {
        int n = 0;
        for (const auto& e : events)
            n += e.first == name;
        return n;
    }

    float value = 0.f;
    Events events;
};

}  // namespace EngineTest
