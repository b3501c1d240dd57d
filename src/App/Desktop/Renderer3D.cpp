/*
 * Draws a collected scene in two passes: meshes first, opaque and instanced, then particles and
 * trails blended over them. Draw packs the instances of the whole frame into one shared buffer,
 * and each batch points its mesh's vertex array at its own stretch of it. Built-in shapes are
 * uploaded once in the constructor; custom meshes are cached by address, and those not drawn in a
 * frame go to a small pool whose GL objects the next upload takes over. A current GL context is
 * needed throughout the object's life.
 */
#include "App/Desktop/Renderer3D.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "Engine/Render/PrimitiveMeshes.h"

namespace Gulpa::App {

namespace {

// Lit per vertex: the software renderer pays for every varying and every fragment operation, and
// the shapes are flat-faced or small enough that per-pixel light would not show.
constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uLight;
uniform vec3 uCamera;
uniform float uLit;
out vec4 vColour;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(model) * aNormal);
    // Two-sided: a face seen from behind is lit as its back.
    if (dot(n, uCamera - world.xyz) < 0.0) n = -n;
    float diffuse = max(dot(n, uLight), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    float light = mix(1.0, 0.38 + 0.17 * sky + 0.6 * diffuse, uLit);
    vColour = vec4(aColour.rgb * light, aColour.a);
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() {
    fragColour = vColour;
}
)";

// Effect vertices are already in world space, since DrawEffects builds them on the CPU, so there
// is no model matrix.
constexpr const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Sprites fade out towards the edge of their disc; ribbons use the centre (full colour).
constexpr const char* kEffectFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
void main() {
    float r = length(vUv * 2.0 - 1.0);
    float a = 1.0 - smoothstep(0.55, 1.0, r);
    fragColour = vec4(vColour.rgb, vColour.a * a);
}
)";

constexpr std::size_t kInstanceFloats = 20;  // a matrix and a colour
// Meshes kept for reuse once replaced: the ground's one at a time, with room for a few more.
constexpr std::size_t kSpareMeshes = 4;

// Masks mark the stencil without drawing; clipped batches draw only where a mask marked it.
void UseMaskRole(Engine::MaskRole role) {
    // Masks also leave depth alone, so they do not hide what is drawn after them.
    const bool mask = role == Engine::MaskRole::Mask;
    const GLboolean colour = mask ? GL_FALSE : GL_TRUE;
    glColorMask(colour, colour, colour, colour);
    glDepthMask(mask ? GL_FALSE : GL_TRUE);
    if (role == Engine::MaskRole::None) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    // A mask passes everywhere and writes the reference value 1; a clipped batch passes only where
    // it finds that 1. The stencil is cleared once per frame, so the marks of several masks add
    // up.
    glStencilFunc(mask ? GL_ALWAYS : GL_EQUAL, 1, 0xFF);
    // The second KEEP is for a failed depth test: a part of a mask hidden behind something already
    // drawn marks nothing.
    glStencilOp(GL_KEEP, GL_KEEP, mask ? GL_REPLACE : GL_KEEP);
}

}  // namespace

Renderer3D::Renderer3D()
    : _lit(kLitVertex, kLitFragment, "lit"), _effects(kEffectVertex, kEffectFragment, "effects") {
    _instances.Create();
    // Slot i holds the shape whose enum value is i, which is how MeshFor looks it up.
    for (std::size_t i = 0; i < _primitives.size(); ++i)
        _primitives[i] = Upload(Engine::PrimitiveMeshes::Unit(static_cast<Engine::RenderShape>(i)));
    glGenVertexArrays(1, &_effectVao);
    _effectBuffer.Create();
    glBindVertexArray(_effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, _effectBuffer.Id());
    // Offsets and counts must match EffectVertex and the locations in kEffectVertex: position 3
    // floats, texture coordinates 2, colour 4.
    const auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(EffectVertex, U)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(EffectVertex, R)));
    glBindVertexArray(0);
}

Renderer3D::~Renderer3D() {
    for (GpuMesh& m : _primitives)
        Release(m);
    for (auto& [_, m] : _meshes)
        Release(m);
    for (GpuMesh& m : _spareMeshes)
        Release(m);
    _instances.Destroy();
    _effectBuffer.Destroy();
    glDeleteVertexArrays(1, &_effectVao);
}

// Makes the GL objects and records the vertex layout once: three floats of position, then three of
// normal. The buffers stay without storage until Upload writes them.
Renderer3D::GpuMesh Renderer3D::NewMesh() {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.Vao);
    gpu.Vertices.Create();
    gpu.Indices.Create();
    glBindVertexArray(gpu.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.Vertices.Id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // The index buffer binding is part of the vertex array's state, so it must be made while this
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.Indices.Id());
    // The per-instance attributes come from the shared instance buffer (see BindInstances).
    glBindBuffer(GL_ARRAY_BUFFER, _instances.Id());
    // Locations 2 to 5 are the model matrix's columns and 6 the colour; a divisor of 1 moves them
    // on once per instance instead of once per vertex.
    for (GLuint a = 2; a <= 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return gpu;
}

// Fills a pooled mesh if there is one, whose buffers keep their capacity, so replacing a mesh by
// one of similar size need not allocate in GL. Leaves no vertex array bound.
Renderer3D::GpuMesh Renderer3D::Upload(const Engine::Mesh& mesh) {
    GpuMesh gpu;
    if (_spareMeshes.empty()) {
        gpu = NewMesh();
    } else {
        gpu = std::move(_spareMeshes.back());
        _spareMeshes.pop_back();
    }
    _uploadData.clear();
    for (std::size_t i = 0; i < mesh.Vertices.size(); ++i) {
        const Engine::Vector3 p = mesh.Vertices[i];
        // A vertex without a normal of its own is lit as if facing straight up.
        const Engine::Vector3 n =
            i < mesh.Normals.size() ? mesh.Normals[i] : Engine::Vector3(0, 1, 0);
        _uploadData.insert(_uploadData.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(gpu.Vao);
    gpu.Vertices.Write(GL_ARRAY_BUFFER, _uploadData.data(), _uploadData.size() * sizeof(float),
                       GL_DYNAMIC_DRAW);
    // With the mesh's vertex array bound, this is the buffer its triangles are read from.
    gpu.Indices.Write(GL_ELEMENT_ARRAY_BUFFER, mesh.Triangles.data(),
                      mesh.Triangles.size() * sizeof(std::uint32_t), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    gpu.IndexCount = static_cast<GLsizei>(mesh.Triangles.size());
    return gpu;
}

// Keeps the GL objects and their storage for Upload, but lets go of the source mesh. With the pool
// full, the objects are deleted instead.
void Renderer3D::Recycle(GpuMesh&& m) {
    if (_spareMeshes.size() >= kSpareMeshes) {
        Release(m);
        return;
    }
    m.Source.reset();
    m.UsedThisFrame = false;
    m.IndexCount = 0;
    _spareMeshes.push_back(std::move(m));
}

void Renderer3D::Release(GpuMesh& m) {
    m.Vertices.Destroy();
    m.Indices.Destroy();
    glDeleteVertexArrays(1, &m.Vao);
    // Resets the record so that it no longer holds the deleted names.
    m = GpuMesh{};
}

// Returns the GPU copy for a batch, uploading a custom mesh the first time its address is seen. A
// mesh changed in place under the same address is not uploaded again; a new mesh object is needed
// for that.
Renderer3D::GpuMesh& Renderer3D::MeshFor(const Engine::MeshBatch& batch) {
    if (!batch.CustomMesh)
        return _primitives[static_cast<std::size_t>(batch.Shape)];
    auto it = _meshes.find(batch.CustomMesh.get());
    if (it == _meshes.end()) {
        it = _meshes.emplace(batch.CustomMesh.get(), Upload(*batch.CustomMesh)).first;
        it->second.Source = batch.CustomMesh;
    }
    // Without this mark, Draw would recycle the mesh at the end of the frame.
    it->second.UsedThisFrame = true;
    return it->second;
}

// GL 3.3 has no draw call that takes a first instance, so the start is put into the attribute
// offsets. The mesh's vertex array must be bound, as the pointers are stored there.
void Renderer3D::BindInstances(std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, _instances.Id());
    const auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    // For instance 3 the base is 3 * 20 * 4 = 240 bytes, and its colour (a = 4) starts at 240 + 64
    // = 304.
    const std::size_t base = firstInstance * kInstanceFloats * sizeof(float);
    for (GLuint a = 0; a < 5; ++a)
        glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
}

int Renderer3D::Draw(const Engine::SceneDrawList& scene) {
    const Engine::Color bg = scene.Background;
    // Clearing comes before the camera check, so a scene without a camera still shows its
    // background. glClear obeys the write masks, hence the full stencil mask here.
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (!scene.HasCamera || !_lit.Id())
        return 0;

    // Instances are packed in batch order, which the drawing loop below relies on when it advances
    // first by each batch's count.
    _instanceData.clear();
    for (const Engine::MeshBatch& batch : scene.Batches)
        for (const Engine::DrawInstance& inst : batch.Instances) {
            // glm stores matrices column by column, the order in which the shader puts aModel0 to
            // aModel3 together.
            const float* m = glm::value_ptr(inst.Model);
            _instanceData.insert(_instanceData.end(), m, m + 16);
            _instanceData.insert(_instanceData.end(),
                                 {inst.Colour.r, inst.Colour.g, inst.Colour.b, inst.Colour.a});
        }
    _instances.Write(GL_ARRAY_BUFFER, _instanceData.data(), _instanceData.size() * sizeof(float),
                     GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of a face are drawn; the shader turns the normal towards the camera.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    _lit.Use();
    const glm::mat4 viewProjection = scene.Projection * scene.View;
    glUniformMatrix4fv(_lit.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    // Points from the surface to the light. A lit face looking straight up gets a diffuse part of
    // about 0.87, so 0.38 + 0.17 + 0.6 * 0.87, about 1.07; one seen from below gets 0.38.
    const glm::vec3 light = glm::normalize(glm::vec3(-0.35f, 1.f, -0.45f));
    glUniform3fv(_lit.Uniform("uLight"), 1, glm::value_ptr(light));
    glUniform3fv(_lit.Uniform("uCamera"), 1, glm::value_ptr(scene.CameraPosition));

    for (auto& [_, m] : _meshes)
        m.UsedThisFrame = false;
    int calls = 0;
    std::size_t first = 0;
    Engine::MaskRole role = Engine::MaskRole::None;
    // Puts the masks into a known state that matches role, so the loop only has to act on changes.
    // Batches are drawn in list order, so a mask works only on clipped batches after it.
    UseMaskRole(role);
    for (const Engine::MeshBatch& batch : scene.Batches) {
        if (batch.Masking != role)
            UseMaskRole(role = batch.Masking);
        GpuMesh& mesh = MeshFor(batch);
        // Bound only after MeshFor, because an upload in there unbinds the vertex array and binds
        // another array buffer.
        glBindVertexArray(mesh.Vao);
        BindInstances(first);
        glUniform1f(_lit.Uniform("uLit"), batch.Lit ? 1.f : 0.f);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.Instances.size()));
        first += batch.Instances.size();
        ++calls;
    }
    // Turns colour and depth writes back on if the last batch was a mask; the effects and the next
    // frame's glClear depend on them.
    UseMaskRole(Engine::MaskRole::None);
    // Meshes that were not drawn this frame (a replaced ground mesh) give their buffers back.
    for (auto it = _meshes.begin(); it != _meshes.end();)
        if (!it->second.UsedThisFrame) {
            Recycle(std::move(it->second));
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    glBindVertexArray(0);
    return calls + DrawEffects(scene);
}

// Turns particles and trails into one list of world-space triangles and draws it in a single call.
// It relies on Draw for the depth test, so meshes in front hide effects. Nothing is sorted:
// particles blend in list order, then trails.
int Renderer3D::DrawEffects(const Engine::SceneDrawList& scene) {
    _effectData.clear();
    // Camera-facing axes from the view matrix's rows.
    const glm::vec3 right{scene.View[0][0], scene.View[1][0], scene.View[2][0]};
    // glm indexes the column first, so these three elements run along row 1, the camera's up
    // direction in world space.
    const glm::vec3 up{scene.View[0][1], scene.View[1][1], scene.View[2][1]};
    auto push = [&](glm::vec3 p, float u, float v, const Engine::Color& c) {
        _effectData.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
    };
    for (const Engine::Billboard& b : scene.Particles) {
        // Half the size to each side of the centre: a billboard of size 2 reaches 1 unit along
        // each axis.
        const glm::vec3 r = right * (b.Size * 0.5f), u = up * (b.Size * 0.5f);
        const glm::vec3 p = b.Position;
        // Two triangles share the diagonal from (0,0) to (1,1). At a corner the fragment shader's
        // r is about 1.41, so its alpha is 0 and the square shows as a disc.
        push(p - r - u, 0, 0, b.Colour);
        push(p + r - u, 1, 0, b.Colour);
        push(p + r + u, 1, 1, b.Colour);
        push(p - r - u, 0, 0, b.Colour);
        push(p + r + u, 1, 1, b.Colour);
        push(p - r + u, 0, 1, b.Colour);
    }
    for (const Engine::TrailStrip& t : scene.Trails) {
        // Written as i + 1 < size because size - 1 would wrap around for an empty trail; fewer
        // than two points draw nothing.
        for (std::size_t i = 0; i + 1 < t.Points.size(); ++i) {
            const glm::vec3 a = t.Points[i].Position, b = t.Points[i + 1].Position;
            const glm::vec3 toCamera = scene.CameraPosition - a;
            // Perpendicular to both the segment and the line to the camera, so the ribbon shows
            // its width to the viewer.
            glm::vec3 side = glm::cross(b - a, toCamera);
            // The cross product vanishes when two points coincide or the segment runs along the
            // line of sight, and normalising it would divide by zero.
            if (glm::length(side) < 1e-6f)
                continue;
            side = glm::normalize(side);
            // Remaining life from 1 (new) to 0 (expired): with Now 10, Time 9.5 and Lifetime 2 it
            // is 0.75.
            auto life = [&](const Engine::TrailPoint& p) {
                return std::clamp(1.f - static_cast<float>(t.Now - p.Time) / t.Lifetime, 0.f, 1.f);
            };
            const float la = life(t.Points[i]), lb = life(t.Points[i + 1]);
            Engine::Color ca = t.Colour, cb = t.Colour;
            ca.a *= la;
            cb.a *= lb;
            // Life narrows the ribbon as well as fading it: a width of 0.4 at life 0.75 gives 0.15
            // to each side. Each end uses its own life, so the strip tapers towards older points.
            const glm::vec3 sa = side * (t.Width * 0.5f * la), sb = side * (t.Width * 0.5f * lb);
            push(a - sa, 0.5f, 0.5f, ca);
            push(b - sb, 0.5f, 0.5f, cb);
            push(b + sb, 0.5f, 0.5f, cb);
            push(a - sa, 0.5f, 0.5f, ca);
            push(b + sb, 0.5f, 0.5f, cb);
            push(a + sa, 0.5f, 0.5f, ca);
        }
    }
    if (_effectData.empty() || !_effects.Id())
        return 0;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Effects are tested against the scene's depth but do not write their own, so one see-through
    // sprite does not cut out another behind it.
    glDepthMask(GL_FALSE);
    _effects.Use();
    const glm::mat4 viewProjection = scene.Projection * scene.View;
    glUniformMatrix4fv(_effects.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glBindVertexArray(_effectVao);
    _effectBuffer.Write(GL_ARRAY_BUFFER, _effectData.data(),
                        _effectData.size() * sizeof(EffectVertex), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_effectData.size()));
    glBindVertexArray(0);
    // Needed before the next frame, as glClear leaves the depth buffer untouched while depth
    // writes are off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return 1;
}

}  // namespace Gulpa::App
