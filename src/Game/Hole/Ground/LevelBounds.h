#pragma once
// The limit the level sets to the hole: its centre stays inside the ground outline of the loaded
// level. A centre that a move carried past the outline goes back to the nearest point inside it,
// so that the hole slides along an edge and into the inner corners of L and U shapes instead of
// stopping dead. Only the centre is held: the opening may reach past the edge, so that props lying
// at the rim can still be swallowed (the window draws the pit only where the ground is).
//
// A component of the ground; the ground hands it each level's outline.
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Vector.h"

namespace Gulpa {

class LevelBounds : public Engine::Component {
public:
    // How far inside the edge a centre put back lands, so that it reads as inside.
    static constexpr float kInset = 1e-3f;

    // Counter-clockwise (x, z) points; fewer than three lift the limit.
    void SetOutline(std::vector<Engine::Vector2> outline) { _outline = std::move(outline); }
    const std::vector<Engine::Vector2>& Outline() const { return _outline; }

    bool Contains(Engine::Vector2 point) const;
    // point when it is inside; otherwise the nearest point inside, or fallback (the centre before
    // the move) when no such point can be told inside.
    Engine::Vector2 Limit(Engine::Vector2 point, Engine::Vector2 fallback) const;

private:
    std::vector<Engine::Vector2> _outline;
};

}  // namespace Gulpa
