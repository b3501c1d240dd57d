/*
 * Sets glibc malloc's trim threshold, which is process-wide, through mallopt.
 */
#include "App/Desktop/HeapRetention.h"

#include <malloc.h>

namespace Gulpa::App {

void KeepFreedHeapForReuse() {
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptHeapBytes));
}

}  // namespace Gulpa::App
