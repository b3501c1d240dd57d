/*
 * Flattens a model's primitives into UI rectangles and discs under a holder. It bounds every part,
 * looks along the axis where the whole model is thinnest, scales the other two axes to fit the
 * requested size and creates one image per part from back to front. False is returned before the
 * first image is created, so a failed call leaves the holder unchanged.
 */
#include "Game/Boss/ShooterIcon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "Engine/Core/GameObject.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"

namespace Gulpa {

namespace {

using Engine::Vector2;
using Engine::Vector3;

struct Box3 {
    // Starts inside out, so the first added point sets both limits.
    Vector3 Min{1e9f};
    Vector3 Max{-1e9f};
    void Add(const Vector3& p) {
        Min = glm::min(Min, p);
        Max = glm::max(Max, p);
    }
};

// Only a box uses all three sizes. A sphere takes Size.x as its diameter; the other shapes take
// Size.x across and Size.y along their y axis.
Vector3 HalfExtents(const PrimitivePart& part) {
    if (part.Shape == PrimitiveShape::Sphere)
        return Vector3(0.5f * part.Size.x);
    if (part.Shape != PrimitiveShape::Box)
        return {0.5f * part.Size.x, 0.5f * part.Size.y, 0.5f * part.Size.x};
    return 0.5f * part.Size;
}

// The part's bounds in the model's frame: its corners turned by its rotation.
Box3 PartBounds(const PrimitivePart& part) {
    const Vector3 half = HalfExtents(part);
    const Engine::Quaternion turn = Engine::Euler(part.Rotation);
    Box3 box;
    // The three low bits of i choose the signs: i = 5 is (+x, -y, +z).
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                             (i & 4) ? half.z : -half.z};
        box.Add(part.Offset + turn * corner);
    }
    return box;
}

}  // namespace

bool DrawPrimitiveIcon(Engine::Transform& holder, const std::vector<PrimitivePart>& parts,
                       Vector2 size) {
    if (parts.empty())
        return false;
    std::vector<Box3> bounds;
    Box3 all;
    for (const PrimitivePart& part : parts) {
        bounds.push_back(PartBounds(part));
        all.Add(bounds.back().Min);
        all.Add(bounds.back().Max);
    }
    // View along the thinnest axis; the other two are the picture's x and y.
    const Vector3 extent = all.Max - all.Min;
    // The strict comparison lets the lowest axis win a tie. Extents (3, 4, 1) give depth 2, so the
    // picture is x by y.
    int depth = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (extent[axis] < extent[depth])
            depth = axis;
    const std::array<int, 2> plane = depth == 0   ? std::array<int, 2>{2, 1}
                                     : depth == 1 ? std::array<int, 2>{0, 2}
                                                  : std::array<int, 2>{0, 1};
    const Vector2 span{extent[plane[0]], extent[plane[1]]};
    // A flat span would divide by zero below.
    if (span.x <= 0.f || span.y <= 0.f)
        return false;
    // The smaller ratio keeps the proportions: a 4 by 2 span in a 100 by 100 area gives min(25,
    // 50) = 25, drawn 100 by 50.
    const float scale = std::min(size.x / span.x, size.y / span.y);
    const Vector2 centre{0.5f * (all.Min[plane[0]] + all.Max[plane[0]]),
                         0.5f * (all.Min[plane[1]] + all.Max[plane[1]])};
    // Far parts first, so that the near ones are drawn over them.
    std::vector<std::size_t> order(parts.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return bounds[a].Max[depth] < bounds[b].Max[depth];
    });
    for (std::size_t i : order) {
        const Box3& b = bounds[i];
        const Vector2 min{b.Min[plane[0]], b.Min[plane[1]]};
        const Vector2 max{b.Max[plane[0]], b.Max[plane[1]]};
        Engine::GameObject* piece =
            Engine::GameObject::Create(parts[i].Name.empty() ? "Part" : parts[i].Name, &holder);
        auto* rect = piece->AddComponent<Engine::RectTransform>();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition((0.5f * (min + max) - centre) * scale);
        Vector2 extent = max - min;
        // A part turned only about the view axis keeps its own shape, turned in the picture;
        // any other turn is drawn as the rectangle it covers.
        const Engine::Quaternion turn = Engine::Euler(parts[i].Rotation);
        const Vector3 half = HalfExtents(parts[i]);
        // Finds the part's own axis that lies closest to the view direction, in either sense.
        int along = 0;
        Vector3 axes[3];
        for (int k = 0; k < 3; ++k) {
            Vector3 unit(0.f);
            unit[k] = 1.f;
            axes[k] = turn * unit;
            if (std::abs(axes[k][depth]) > std::abs(axes[along][depth]))
                along = k;
        }
        if (std::abs(axes[along][depth]) > 0.99f) {
            // u and v are the two own axes left in the picture: along = 1 gives u = 0 and v = 3 -
            // 1 - 0 = 2.
            const int u = along == 0 ? 1 : 0;
            const int v = 3 - along - u;
            const Vector2 direction{axes[u][plane[0]], axes[u][plane[1]]};
            extent = {2.f * half[u], 2.f * half[v]};
            piece->GetTransform().SetLocalEulerAngles(
                {0.f, 0.f, std::atan2(direction.y, direction.x) * 57.2957795f});
        }
        // At least 2 units each way, so that a very thin part still shows.
        rect->SetSizeDelta(glm::max(extent * scale, Vector2(2.f)));
        auto* image = piece->AddComponent<Engine::Image>();
        image->SetColor(parts[i].Colour);
        image->SetRaycastTarget(false);
        if (parts[i].Shape == PrimitiveShape::Sphere)
            image->SetSprite("PartDisc");
    }
    return true;
}

}  // namespace Gulpa
