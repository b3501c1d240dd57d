/*
 * Gives the hole tests their common ground: a fixture with fresh game state, a catalogue of three
 * props and a recorder that turns hub events into lines of text. The fixture's constructor resets
 * the game's data, then points the data folder at a temporary one and installs a default
 * configuration, which a test may alter through Config. Recording starts only when a test calls
 * Subscribe on the hub member; until then its list stays empty.
 */
#pragma once
// A physics world on the simulated clock (50 frames per second, one 0.02 s step per frame) with
// the game's static state fresh before and after each test, the log captured, a small collectable
// catalogue and recorders of the hub channels the hole gameplay fires.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/GameObject.h"
#include "Engine/Core/Template.h"
#include "Engine/Physics/PhysicsFixture.h"
#include "Game/Configurations/Configs.h"
#include "Game/Data/CollectableModels.h"
#include "Game/GameTestSupport.h"
#include "Kit/Events/EventManager.h"

namespace HoleTest {

// Gun: a box; Bullet: a capsule; Mine: a compound of two parts. Scores 10, 1 and 5.
inline std::shared_ptr<Gulpa::CollectableCatalog> SmallCatalog() {
    using Gulpa::ColliderShape;
    auto catalog = std::make_shared<Gulpa::CollectableCatalog>();
    // Files a template under its kind, so adding the same kind twice would replace the first. The
    // collider comes by value, which leaves the caller's own spec intact after the move.
    auto add = [&](Gulpa::CollectableType kind, Gulpa::ColliderSpec collider, float score) {
        Gulpa::CollectableTemplate t;
        t.Kind = kind;
        t.Name = Gulpa::ToString(kind);
        t.Collider = std::move(collider);
        t.Mass = 1.f;
        t.Score = score;
        t.RandomRot = false;
        t.Skins = {{"Standard", {}}, {"Gold", {}}};
        catalog->Templates[kind] = t;
    };
    Gulpa::ColliderSpec box;
    box.Shape = ColliderShape::Box;
    box.Size = {0.4f, 0.4f, 0.4f};
    // The centre is half the height, 0.4 / 2 = 0.2, so the box stands on the prop's origin instead
    // of sinking into the ground; the capsule does the same with 0.34 / 2 = 0.17.
    box.Center = {0.f, 0.2f, 0.f};
    add(Gulpa::CollectableType::Gun, box, 10.f);
    Gulpa::ColliderSpec capsule;
    capsule.Shape = ColliderShape::Capsule;
    capsule.Size = {0.12f, 0.34f, 0.12f};
    capsule.Center = {0.f, 0.17f, 0.f};
    add(Gulpa::CollectableType::Bullet, capsule, 1.f);
    Gulpa::ColliderSpec compound;
    compound.Shape = ColliderShape::Compound;
    compound.Parts = {{ColliderShape::Box, {0.5f, 0.1f, 0.5f}, {0.f, 0.05f, 0.f}, {0.f, 0.f, 0.f}},
                      {ColliderShape::Sphere, {0.2f, 0.2f, 0.2f}, {0.f, 0.15f, 0.f}, {}}};
    add(Gulpa::CollectableType::Mine, compound, 5.f);
    return catalog;
}

// Records what the hole gameplay announces, in order.
struct HubRecorder {
    std::vector<std::string> Events;

    void HoleSize(float scale, bool absolute) {
        Events.push_back("size " + Number(scale) + (absolute ? " abs" : " rel"));
    }
    void GameplayCam(int level, bool animate) {
        Events.push_back("cam " + std::to_string(level) + (animate ? " anim" : " now"));
    }
    void BoosterCam(int level, bool animate) {
        Events.push_back("boostercam " + std::to_string(level) + (animate ? " anim" : " now"));
    }
    void Collected(Gulpa::CollectableType type, float score) {
        Events.push_back("collected " + Gulpa::ToString(type) + " " + Number(score));
    }

    // The handlers keep this recorder's address, so it must stay in place while subscribed.
    void Subscribe() {
        using namespace ZarnKit::Events;
        EventManager::OnHoleSizeUpdate += HoleSizeUpdateEvent(this, &HubRecorder::HoleSize);
        EventManager::OnUpdateGameplayCamScale +=
            UpdateGameplayCamEvent(this, &HubRecorder::GameplayCam);
        EventManager::OnUpdateBoosterCamScale +=
            UpdateBoosterCamEvent(this, &HubRecorder::BoosterCam);
        EventManager::OnCollectableCollected +=
            CollectableCollectedEvent(this, &HubRecorder::Collected);
    }

    // %g drops trailing zeros and keeps six significant digits, so 10.f becomes "10" and 1.2f
    // becomes "1.2", and expected lines can be written by hand as in "collected Gun 10".
    static std::string Number(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
};

class HoleWorldTest : public EngineTest::PhysicsTest {
protected:
    // Members are built before this body runs, so the temporary folder already exists when its
    // path is handed over.
    HoleWorldTest() {
        GameTest::ResetGameDataState();
        Engine::Paths::SetDataDir(dataDir.Path());
        ZarnKit::Configurations::Configs::GulpaGameConfigs =
            std::make_shared<ZarnKit::Configurations::GulpaGameConfig>();
    }
    ~HoleWorldTest() override { GameTest::ResetGameDataState(); }

    // Refers to the object made for this test, so changes to it do not carry over: the next
    // fixture installs a new one.
    ZarnKit::Configurations::GulpaGameConfig& Config() {
        return *ZarnKit::Configurations::Configs::GulpaGameConfigs;
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Step();
    }

    GameTest::TempFolder dataDir;
    GameTest::LogCapture log;
    HubRecorder hub;
};

}  // namespace HoleTest
