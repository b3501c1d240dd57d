/*
 * Owns one GL buffer name and the size of its storage. Create must come before Write, which keeps
 * that name even when storage grows, and Destroy must be called explicitly while the GL context is
 * current.
 */
#include "App/Desktop/GrowingBuffer.h"

#include <algorithm>
#include <utility>

namespace Gulpa::App {

namespace {

constexpr std::size_t kSmallestStorage = 4096;

}  // namespace

GrowingBuffer::GrowingBuffer(GrowingBuffer&& other) noexcept
    : _id(std::exchange(other._id, 0)), _capacity(std::exchange(other._capacity, 0)) {}

GrowingBuffer& GrowingBuffer::operator=(GrowingBuffer&& other) noexcept {
    if (this != &other) {
        Destroy();
        _id = std::exchange(other._id, 0);
        _capacity = std::exchange(other._capacity, 0);
    }
    return *this;
}

void GrowingBuffer::Create() {
    if (!_id)
        glGenBuffers(1, &_id);
}

void GrowingBuffer::Destroy() {
    if (_id)
        glDeleteBuffers(1, &_id);
    _id = 0;
    _capacity = 0;
}

void GrowingBuffer::Write(GLenum target, const void* data, std::size_t bytes, GLenum usage) {
    glBindBuffer(target, _id);
    if (bytes > _capacity) {
        // With 4096 bytes held, a write of 5000 allocates max(5000, 8192, 4096) = 8192; the old
        // contents are dropped.
        _capacity = std::max({bytes, 2 * _capacity, kSmallestStorage});
        glBufferData(target, static_cast<GLsizeiptr>(_capacity), nullptr, usage);
    }
    if (bytes > 0)
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace Gulpa::App
