#pragma once
// The software renderer allocates and frees several megabytes of working memory every frame. By
// default the C library hands the freed top of the heap back to the system each time, so every
// frame touches fresh pages again (hundreds of page faults a frame). The window keeps up to
// kKeptHeapBytes of freed heap instead; the memory held never exceeds the peak already reached.
#include <cstddef>

namespace Gulpa::App {

inline constexpr std::size_t kKeptHeapBytes = 32u << 20;

// Keeps freed heap memory for reuse rather than returning it to the system after every frame.
void KeepFreedHeapForReuse();

}  // namespace Gulpa::App
