#include "HeapPeak.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

std::size_t gHeapNow = 0;
std::size_t gHeapPeak = 0;
std::size_t gHeapStart = 0;

} // namespace

void StartHeapPeak() {
    gHeapStart = gHeapNow;
    gHeapPeak = gHeapNow;
}

std::size_t HeapPeakSinceStart() {
    return gHeapPeak - gHeapStart;
}

// Not inlined, so that the compiler does not pair the operator new of a caller with
// std::free.
[[gnu::noinline]] void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    gHeapNow += malloc_usable_size(block);
    gHeapPeak = std::max(gHeapPeak, gHeapNow);
    return block;
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
    if (block == nullptr) return;
    gHeapNow -= malloc_usable_size(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}
