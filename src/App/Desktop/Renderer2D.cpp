/*
 * Draws a list of screen-space triangles with one shader, one vertex array and one texture. The
 * constructor fixes the vertex layout and texture sampling; each Draw then refreshes the texture
 * if the atlas changed, streams the vertices and issues a single call. A current GL context is
 * needed from construction to destruction.
 */
#include "App/Desktop/Renderer2D.h"

#include <cstddef>

namespace Gulpa::App {

namespace {

// Maps pixels to clip space with the origin at the bottom left: on an 800 x 600 screen, (200, 450)
// becomes (-0.5, 0.5).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas supplies only coverage, in its red channel, which scales the vertex alpha; the colour
// is the vertex's own.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uAtlas;
out vec4 fragColour;
void main() {
    fragColour = vec4(vColour.rgb, vColour.a * texture(uAtlas, vUv).r);
}
)";

}  // namespace

Renderer2D::Renderer2D() : _program(kVertex, kFragment, "ui") {
    glGenVertexArrays(1, &_vao);
    _buffer.Create();
    glBindVertexArray(_vao);
    // The attribute pointers refer to this buffer by name, and Write keeps the name when it grows
    // the storage, so the layout is set just once.
    glBindBuffer(GL_ARRAY_BUFFER, _buffer.Id());
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, U)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex2D, R)));
    glBindVertexArray(0);
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Few levels: the atlas's padding keeps neighbours apart only that far down.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
}

Renderer2D::~Renderer2D() {
    glDeleteTextures(1, &_texture);
    _buffer.Destroy();
    glDeleteVertexArrays(1, &_vao);
}

int Renderer2D::Draw(const std::vector<Vertex2D>& vertices, GlyphAtlas& atlas, int width,
                     int height) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // This comes before the early return, so a changed atlas is uploaded even on a frame without
    // triangles.
    if (atlas.TakeDirty()) {
        // Rows are one byte per pixel with no padding, while GL by default expects each row to
        // start on a multiple of 4 bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // The atlas keeps its size: its storage is made once and rewritten after.
        if (_atlasAllocated) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kSize, GlyphAtlas::kSize, GL_RED,
                            GL_UNSIGNED_BYTE, atlas.Pixels().data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED,
                         GL_UNSIGNED_BYTE, atlas.Pixels().data());
            _atlasAllocated = true;
        }
        // The minifying filter reads the smaller levels, which would otherwise still show the old
        // atlas.
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    if (vertices.empty() || !_program.Id())
        return 0;
    // Later triangles cover earlier ones and the scene, whatever its depth; Renderer3D::Draw turns
    // the test on again for itself.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _program.Use();
    glUniform2f(_program.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_program.Uniform("uAtlas"), 0);
    glBindVertexArray(_vao);
    _buffer.Write(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(Vertex2D),
                  GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return 1;
}

}  // namespace Gulpa::App
