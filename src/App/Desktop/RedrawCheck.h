#pragma once
// Whether a frame would show anything the last drawn one did not. The window's play loop skips
// drawing (and presenting) a frame whose scene, UI triangles and size are those of the frame on
// screen, so a still screen costs the game's update and the collection, not the drawing; and it
// draws no more often than the display refreshes.
#include <vector>

#include "App/Desktop/UiMesher.h"
#include "Engine/Render/SceneDrawList.h"

namespace Gulpa::App {

class RedrawCheck {
public:
    // At most one frame per interval on average (seconds; 0: no limit), e.g. the display's
    // refresh period. A frame may come up to half an interval early, so that a frame rate just
    // below the limit is not halved by jitter; the next one is held back to keep the average.
    void SetMinimumInterval(double seconds) { _minimumInterval = seconds; }

    // True when the frame must be drawn at time now (seconds): it differs from the last one drawn
    // (or none was), and the interval allows a frame. A frame found to differ but too early is
    // drawn by a later call.
    bool NeedsDrawing(const Engine::SceneDrawList& scene, const std::vector<Vertex2D>& ui,
                      int width, int height, double now);
    // Records the frame as the one on screen (drawn at now).
    void Drawn(const Engine::SceneDrawList& scene, const std::vector<Vertex2D>& ui, int width,
               int height, double now);
    // The window's content was lost (exposed, restored): the next frame is drawn.
    void Invalidate() { _valid = false; }

private:
    Engine::SceneDrawList _scene;
    std::vector<Vertex2D> _ui;
    int _width = 0, _height = 0;
    double _nextAllowed = 0.0;
    double _minimumInterval = 0.0;
    bool _valid = false;
};

// Whether two collected scenes draw the same pixels (same camera, batches, instances, effects).
bool SameScene(const Engine::SceneDrawList& a, const Engine::SceneDrawList& b);

}  // namespace Gulpa::App
