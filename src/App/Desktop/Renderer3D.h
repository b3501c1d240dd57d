#pragma once
// The 3D pass: every batch of the scene draw list as one instanced draw (a unit primitive or a
// mesh, one model matrix and colour per instance) with a directional light and soft ambient,
// then the particles and trails, blended, as camera-facing sprites and ribbons.
#include <array>
#include <map>
#include <memory>
#include <vector>

#include <epoxy/gl.h>

#include "App/Desktop/GlProgram.h"
#include "App/Desktop/GrowingBuffer.h"
#include "Engine/Render/SceneDrawList.h"

namespace Gulpa::App {

class Renderer3D {
public:
    Renderer3D();
    ~Renderer3D();
    Renderer3D(const Renderer3D&) = delete;
    Renderer3D& operator=(const Renderer3D&) = delete;

    // Clears to the camera's background and draws; returns the draw calls made.
    int Draw(const Engine::SceneDrawList& scene);

private:
    struct GpuMesh {
        GLuint Vao = 0;
        GrowingBuffer Vertices, Indices;
        GLsizei IndexCount = 0;
        std::shared_ptr<const Engine::Mesh> Source;  // keeps the address unique while cached
        bool UsedThisFrame = false;
    };
    struct EffectVertex {
        float X, Y, Z, U, V, R, G, B, A;
    };

    // Fills a kept mesh (or a new one when none is kept) with the mesh's vertices and triangles.
    GpuMesh Upload(const Engine::Mesh& mesh);
    GpuMesh NewMesh();
    // Keeps the mesh's buffers for the next upload (a replaced ground mesh comes back next frame).
    void Recycle(GpuMesh&& mesh);
    static void Release(GpuMesh& mesh);
    GpuMesh& MeshFor(const Engine::MeshBatch& batch);
    void BindInstances(std::size_t firstInstance);
    int DrawEffects(const Engine::SceneDrawList& scene);

    GlProgram _lit;
    GlProgram _effects;
    std::array<GpuMesh, 7> _primitives;
    std::map<const Engine::Mesh*, GpuMesh> _meshes;
    std::vector<GpuMesh> _spareMeshes;
    GrowingBuffer _instances;
    GLuint _effectVao = 0;
    GrowingBuffer _effectBuffer;
    std::vector<float> _uploadData;
    std::vector<float> _instanceData;
    std::vector<EffectVertex> _effectData;
};

}  // namespace Gulpa::App
