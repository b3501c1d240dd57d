/*
 * Runs a small scene in its own World for a given game time and reports what happened. Forty props
 * are placed on a ring, each with a component that moves it inwards every frame and a routine that
 * destroys it near the centre. The routines count into a file-wide variable, so runs must not
 * overlap.
 */
#include "App/EngineDemo.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "Engine/Core/Component.h"
#include "Engine/Loop/World.h"
#include "Engine/Random/Random.h"
#include "Engine/Time/Time.h"

namespace Gulpa::App {

namespace {

using namespace Engine;

int swallowed = 0;

// Drifts towards the centre; a routine checks twice a second whether it has arrived.
class Drifter : public Component {
protected:
    void OnEnable() override { StartRoutine(WatchForCentre()); }
    void Update() override {
        Transform& t = GetTransform();
        const Vector3 p = t.Position();
        // Each frame removes a fraction of the remaining distance, so the approach slows down:
        // from 12 units out, a prop comes within 1 after about ln(12) / 0.3 = 8.3 seconds.
        t.SetPosition(p - p * (0.3f * Time::DeltaTime()));
    }

private:
    Routine WatchForCentre() {
        while (true) {
            co_await WaitForSeconds(0.5);
            if (glm::length(GetTransform().Position()) < 1.f) {
                ++swallowed;
                Destroy(&GetGameObject());
                // Ending the routine right after the request keeps a prop from being counted
                // twice.
                co_return;
            }
        }
    }
};

}  // namespace

DemoSummary RunEngineDemo(double seconds) {
    // Cleared so that a second run in the same process starts from zero.
    swallowed = 0;
    World world;
    SceneManager::Register("Demo", [] {
        for (int i = 0; i < 40; ++i) {
            GameObject* prop = GameObject::Create("Prop");
            const float angle = Random::Range(0.f, 6.2831853f);
            // The smallest radius is outside the arrival distance of 1, so no prop starts out
            // swallowed.
            const float radius = Random::Range(2.f, 12.f);
            prop->GetTransform().SetPosition({radius * std::cos(angle), 0.f, radius * std::sin(angle)});
            prop->AddComponent<Drifter>();
        }
    });
    world.LoadSceneNow(0);
    world.RunFor(seconds);
    DemoSummary summary;
    summary.Frames = world.GetTime().FrameCount;
    summary.GameSeconds = world.GetTime().GameTime;
    summary.Swallowed = swallowed;
    summary.Remaining = static_cast<int>(world.ObjectCount());
    return summary;
}

std::string ToJson(const DemoSummary& s) {
    // Game time is rounded to milliseconds, so 10.01667 is written as 10.017.
    return nlohmann::json{{"frames", s.Frames},
                          {"game_seconds", std::round(s.GameSeconds * 1000.0) / 1000.0},
                          {"swallowed", s.Swallowed},
                          {"remaining", s.Remaining}}
        .dump();
}

}  // namespace Gulpa::App
