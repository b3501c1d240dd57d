#pragma once
// A GL buffer object kept from frame to frame: its storage is rewritten in place and re-specified
// only when the data outgrows it (then with room to spare), so steady frames make the driver
// allocate nothing.
#include <cstddef>

#include <epoxy/gl.h>

namespace Gulpa::App {

class GrowingBuffer {
public:
    GrowingBuffer() = default;  // no buffer object until Create
    GrowingBuffer(const GrowingBuffer&) = delete;
    GrowingBuffer& operator=(const GrowingBuffer&) = delete;
    GrowingBuffer(GrowingBuffer&& other) noexcept;
    GrowingBuffer& operator=(GrowingBuffer&& other) noexcept;

    void Create();
    void Destroy();
    GLuint Id() const { return _id; }
    std::size_t Capacity() const { return _capacity; }

    // Binds the buffer to target and writes bytes at its start, growing the storage first when
    // they do not fit (to at least twice its size).
    void Write(GLenum target, const void* data, std::size_t bytes, GLenum usage);

private:
    GLuint _id = 0;
    std::size_t _capacity = 0;
};

}  // namespace Gulpa::App
