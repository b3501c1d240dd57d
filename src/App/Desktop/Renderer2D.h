#pragma once
// The 2D pass: triangles in screen pixels, textured from the glyph atlas (coverage in one
// channel) and tinted per vertex, blended over the 3D scene in one draw call.
#include <vector>

#include <epoxy/gl.h>

#include "App/Desktop/GlProgram.h"
#include "App/Desktop/GlyphAtlas.h"
#include "App/Desktop/GrowingBuffer.h"
#include "App/Desktop/UiMesher.h"

namespace Gulpa::App {

class Renderer2D {
public:
    Renderer2D();
    ~Renderer2D();
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    // Uploads the atlas when it changed, then draws; returns the draw calls made.
    int Draw(const std::vector<Vertex2D>& vertices, GlyphAtlas& atlas, int width, int height);

private:
    GlProgram _program;
    GLuint _vao = 0, _texture = 0;
    GrowingBuffer _buffer;
    bool _atlasAllocated = false;
};

}  // namespace Gulpa::App
