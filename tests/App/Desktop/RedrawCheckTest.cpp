/*
 * Checks when a frame has to be drawn again: when its scene, UI vertices or size differ from the
 * last one drawn, or when that picture was lost. A minimum interval holds back mere changes but
 * not a lost picture. Scene and Ui build an equal frame on each call, so a test alters one thing
 * in a copy and asks NeedsDrawing about it. Drawn records the frame and time that later questions
 * are measured against. Times are passed in as seconds, so the tests don't depend on a real clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "App/Desktop/RedrawCheck.h"

using namespace Gulpa::App;

namespace {

// A scene with one box and one ground mesh (the same one each time), a particle and a trail.
Engine::SceneDrawList Scene() {
    // Static, so that two calls share one mesh pointer. A new mesh on each call would count as a
    // replacement, as the "mesh replaced" case expects, and the equal-copy check would fail.
    static const auto groundMesh = std::make_shared<const Engine::Mesh>();
    Engine::SceneDrawList scene;
    scene.HasCamera = true;
    Engine::MeshBatch boxes;
    boxes.Instances.push_back({glm::mat4(1.f), Engine::Color{1.f, 0.f, 0.f, 1.f}});
    scene.Batches.push_back(boxes);
    Engine::MeshBatch ground;
    ground.CustomMesh = groundMesh;
    ground.Instances.emplace_back();
    scene.Batches.push_back(ground);
    scene.Particles.push_back({});
    Engine::TrailStrip trail;
    trail.Points.push_back({});
    scene.Trails.push_back(trail);
    return scene;
}

std::vector<Vertex2D> Ui() {
    return std::vector<Vertex2D>(3);
}

}  // namespace

TEST(RedrawCheckTest, OnlyAFrameThatShowsSomethingNewIsDrawn) {
    RedrawCheck check;
    const Engine::SceneDrawList scene = Scene();
    const std::vector<Vertex2D> ui = Ui();
    EXPECT_TRUE(check.NeedsDrawing(scene, ui, 540, 960, 0.0));  // nothing on screen yet
    check.Drawn(scene, ui, 540, 960, 0.0);
    EXPECT_FALSE(check.NeedsDrawing(Scene(), Ui(), 540, 960, 1.0)) << "a copy is the same frame";

    // Each change of what the frame shows makes it drawn.
    using Change = void (*)(Engine::SceneDrawList&, std::vector<Vertex2D>&);
    const std::pair<const char*, Change> changes[] = {
        {"instance moved", [](auto& s, auto&) { s.Batches[0].Instances[0].Model[3][0] = 0.5f; }},
        {"instance recoloured", [](auto& s, auto&) { s.Batches[0].Instances[0].Colour.a = 0.5f; }},
        {"instance added", [](auto& s, auto&) { s.Batches[0].Instances.emplace_back(); }},
        {"mesh replaced",
         [](auto& s, auto&) { s.Batches[1].CustomMesh = std::make_shared<Engine::Mesh>(); }},
        {"mask role", [](auto& s, auto&) { s.Batches[0].Masking = Engine::MaskRole::Mask; }},
        {"camera", [](auto& s, auto&) { s.View[3][2] = -2.f; }},
        {"background", [](auto& s, auto&) { s.Background.r = 0.f; }},
        {"particle", [](auto& s, auto&) { s.Particles[0].Size = 0.2f; }},
        {"trail ageing", [](auto& s, auto&) { s.Trails[0].Now = 0.1; }},
        {"ui vertex", [](auto&, auto& u) { u[1].A = 0.5f; }},
        {"ui grew", [](auto&, auto& u) { u.emplace_back(); }},
    };
    for (const auto& [name, change] : changes) {
        // Start from a fresh frame each time, so that only one change is tested. Drawn isn't
        // called in this loop, so each variant is compared with the frame recorded at 0.0.
        Engine::SceneDrawList s = Scene();
        std::vector<Vertex2D> u = Ui();
        change(s, u);
        EXPECT_TRUE(check.NeedsDrawing(s, u, 540, 960, 1.0)) << name;
    }
    EXPECT_TRUE(check.NeedsDrawing(scene, ui, 960, 540, 1.0)) << "resized";
    check.Invalidate();
    // The same frame and size as recorded, so only the call to Invalidate can make it need
    // drawing.
    EXPECT_TRUE(check.NeedsDrawing(scene, ui, 540, 960, 1.0)) << "exposed";
}

TEST(RedrawCheckTest, ChangingFramesAreDrawnNoMoreOftenThanTheInterval) {
    RedrawCheck check;
    const double interval = 1.0 / 60.0;
    check.SetMinimumInterval(interval);
    Engine::SceneDrawList scene = Scene();
    const std::vector<Vertex2D> ui = Ui();
    check.Drawn(scene, ui, 540, 960, 10.0);
    scene.Background.g = 0.f;
    // The green changed, but only 6.7 ms of the 16.7 ms have passed.
    EXPECT_FALSE(check.NeedsDrawing(scene, ui, 540, 960, 10.0 + 0.4 * interval));
    // A frame a little early (jitter of a 59 Hz loop) is drawn.
    EXPECT_TRUE(check.NeedsDrawing(scene, ui, 540, 960, 10.0 + 0.9 * interval));
    check.Invalidate();  // content lost: drawn at once
    EXPECT_TRUE(check.NeedsDrawing(scene, ui, 540, 960, 10.0 + 0.1 * interval));

    // A scene changing every millisecond for two seconds: about 60 frames a second are drawn.
    RedrawCheck capped;
    capped.SetMinimumInterval(interval);
    int drawn = 0;
    for (int ms = 0; ms < 2000; ++ms) {
        scene.Background.b = static_cast<float>(ms);
        const double now = ms / 1000.0;
        if (capped.NeedsDrawing(scene, ui, 540, 960, now)) {
            capped.Drawn(scene, ui, 540, 960, now);
            ++drawn;
        }
    }
    // Two seconds hold 120 intervals. Drawing every 17 ms would give 118 frames and every 16 ms
    // 125, so the upper bound catches an early-frame allowance that adds up from frame to frame.
    EXPECT_GE(drawn, 118);
    EXPECT_LE(drawn, 121);

    // Without an interval every changed frame is drawn.
    RedrawCheck uncapped;
    // The time stays at 1.0, so no time passes between these draws.
    for (int i = 0; i < 5; ++i) {
        scene.Background.b = static_cast<float>(i);
        ASSERT_TRUE(uncapped.NeedsDrawing(scene, ui, 540, 960, 1.0));
        uncapped.Drawn(scene, ui, 540, 960, 1.0);
    }
}
