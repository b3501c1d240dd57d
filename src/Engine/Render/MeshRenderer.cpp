/*
 * Keeps the list of enabled renderers up to date through OnEnable and OnDisable, and works out
 * which mesh, animator and part matrix apply to a renderer when asked. The list holds plain
 * pointers and owns nothing.
 */
#include "Engine/Render/MeshRenderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/Animation/Animator.h"
#include "Engine/Core/GameObject.h"
#include "Engine/Physics/MeshCollider.h"

namespace Engine {

namespace {

std::vector<MeshRenderer*>& Live() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

}  // namespace

std::shared_ptr<const Mesh> MeshRenderer::CurrentMesh() const {
    // Without a collider on the object this falls back to SharedMesh; a collider that has no mesh
    // still wins and yields null.
    if (FollowMeshCollider)
        if (const auto* collider = GetComponent<MeshCollider>())
            return collider->SharedMesh();
    return SharedMesh;
}

Animator* MeshRenderer::DrivingAnimator() const {
    return GetGameObject().GetComponentInParent<Animator>();
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Live();
}

void MeshRenderer::OnEnable() {
    Live().push_back(this);
}

void MeshRenderer::OnDisable() {
    auto& live = Live();
    // Removing this way keeps the enabling order of the others.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

glm::mat4 PartMatrix(const RenderPart& part) {
    // Scale applies first, then rotation, then offset, so Size is measured along the part's own
    // axes.
    glm::mat4 m = glm::translate(glm::mat4(1.f), part.Offset) * glm::mat4_cast(part.Rotation);
    Vector3 size = part.Size;
    if (part.Shape == RenderShape::Sphere)
        size = Vector3(part.Size.x);
    else if (part.Shape != RenderShape::Box)
        size.z = part.Size.x;  // round shapes: the diameter across both horizontal axes
    return glm::scale(m, size);
}

}  // namespace Engine
