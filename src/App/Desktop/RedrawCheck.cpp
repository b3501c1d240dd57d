/*
 * Keeps a copy of the last drawn frame and compares new ones with it, value by value and without
 * tolerance. The caller asks NeedsDrawing, draws if told to, then calls Drawn, which stores the
 * frame and sets the earliest time for the next.
 */
#include "App/Desktop/RedrawCheck.h"

#include <algorithm>

namespace Gulpa::App {

namespace {

bool SameInstance(const Engine::DrawInstance& a, const Engine::DrawInstance& b) {
    return a.Model == b.Model && a.Colour == b.Colour;
}

bool SameBatch(const Engine::MeshBatch& a, const Engine::MeshBatch& b) {
    // CustomMesh is compared by address, so a mesh edited in place would count as unchanged. The
    // four-iterator std::equal also reports lists of different length as different.
    return a.Shape == b.Shape && a.CustomMesh == b.CustomMesh && a.Lit == b.Lit &&
           a.Masking == b.Masking &&
           std::equal(a.Instances.begin(), a.Instances.end(), b.Instances.begin(),
                      b.Instances.end(), SameInstance);
}

bool SameBillboard(const Engine::Billboard& a, const Engine::Billboard& b) {
    return a.Position == b.Position && a.Size == b.Size && a.Colour == b.Colour;
}

bool SameTrail(const Engine::TrailStrip& a, const Engine::TrailStrip& b) {
    auto samePoint = [](const Engine::TrailPoint& p, const Engine::TrailPoint& q) {
        return p.Position == q.Position && p.Time == q.Time;
    };
    // Now decides how far a trail has faded, so the same points at a later time are a different
    // picture.
    return a.Colour == b.Colour && a.Width == b.Width && a.Lifetime == b.Lifetime &&
           a.Now == b.Now &&
           std::equal(a.Points.begin(), a.Points.end(), b.Points.begin(), b.Points.end(),
                      samePoint);
}

bool SameVertex(const Vertex2D& a, const Vertex2D& b) {
    return a.X == b.X && a.Y == b.Y && a.U == b.U && a.V == b.V && a.R == b.R && a.G == b.G &&
           a.B == b.B && a.A == b.A;
}

}  // namespace

bool SameScene(const Engine::SceneDrawList& a, const Engine::SceneDrawList& b) {
    return a.HasCamera == b.HasCamera && a.View == b.View && a.Projection == b.Projection &&
           a.CameraPosition == b.CameraPosition && a.Background == b.Background &&
           std::equal(a.Batches.begin(), a.Batches.end(), b.Batches.begin(), b.Batches.end(),
                      SameBatch) &&
           std::equal(a.Particles.begin(), a.Particles.end(), b.Particles.begin(),
                      b.Particles.end(), SameBillboard) &&
           std::equal(a.Trails.begin(), a.Trails.end(), b.Trails.begin(), b.Trails.end(),
                      SameTrail);
}

bool RedrawCheck::NeedsDrawing(const Engine::SceneDrawList& scene, const std::vector<Vertex2D>& ui,
                               int width, int height, double now) {
    // Without a valid frame the interval is ignored and drawing happens at once.
    if (_valid && now < _nextAllowed)
        return false;
    return !_valid || width != _width || height != _height ||
           !std::equal(ui.begin(), ui.end(), _ui.begin(), _ui.end(), SameVertex) ||
           !SameScene(scene, _scene);
}

void RedrawCheck::Drawn(const Engine::SceneDrawList& scene, const std::vector<Vertex2D>& ui,
                        int width, int height, double now) {
    // Assignment reuses the storage of the copies, so steady frames allocate nothing.
    _scene = scene;
    _ui = ui;
    _width = width;
    _height = height;
    // With an interval of 16 ms and 100 ms as the last allowed time, a frame at 104 gives max(116,
    // 112) = 116, so the delay is caught up; one at 110 gives max(116, 118) = 118.
    _nextAllowed = std::max(_nextAllowed + _minimumInterval, now + _minimumInterval / 2);
    _valid = true;
}

}  // namespace Gulpa::App
