/*
 * Takes the frustum planes from the combined camera matrix and drops each instance whose bounding
 * sphere lies beyond one of them. CullToFrustum does this in place, so it needs the list's camera
 * matrices and batches filled in first.
 */
#include "Engine/Render/FrustumCulling.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The radius of a unit primitive's (or mesh's) bounding sphere around its origin.
float UnitRadius(const MeshBatch& batch) {
    if (!batch.CustomMesh)
        return 0.87f;  // half the diagonal of the unit cube holds every unit shape
    // Measured from the mesh origin, not its middle, because the sphere is centred on the model
    // matrix's translation.
    float r = 0.f;
    for (const Vector3& v : batch.CustomMesh->Vertices)
        r = std::max(r, glm::length(v));
    return r;
}

}  // namespace

std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm stores columns first, so a row is gathered across the four columns. A point is inside
    // when -w <= x <= w, and likewise for y and z, which gives row3 plus or minus each row.
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<glm::vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1,
                                    row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& p : planes) {
        // With a unit normal the plane equation yields a distance that can be compared with a
        // radius.
        const float length = glm::length(glm::vec3(p));
        if (length > 0.f)
            p /= length;
    }
    return planes;
}

bool SphereVisible(const std::array<glm::vec4, 6>& planes, const Vector3& centre, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius)
            return false;
    return true;
}

void CullToFrustum(SceneDrawList& list) {
    if (!list.HasCamera)
        return;
    const auto planes = FrustumPlanes(list.Projection * list.View);
    for (MeshBatch& batch : list.Batches) {
        const float unit = UnitRadius(batch);
        std::erase_if(batch.Instances, [&](const DrawInstance& inst) {
            const glm::mat4& m = inst.Model;
            // The largest axis scale covers uneven scaling: a unit box scaled by (1, 3, 1) gets a
            // radius of 0.87 * 3 = 2.61.
            const float scale =
                std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                          glm::length(glm::vec3(m[2]))});
            return !SphereVisible(planes, glm::vec3(m[3]), unit * scale);
        });
    }
    std::erase_if(list.Batches, [](const MeshBatch& b) { return b.Instances.empty(); });
}

}  // namespace Engine
