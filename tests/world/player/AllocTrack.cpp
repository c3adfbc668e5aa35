#include "AllocTrack.h"

#include <cstdlib>
#include <new>

namespace alloc_track {
std::atomic<bool> on{false};
std::atomic<size_t> largest{0};
}  // namespace alloc_track

namespace {
void* Allocate(size_t n) {
    if (alloc_track::on.load(std::memory_order_relaxed)) {
        size_t seen = alloc_track::largest.load(std::memory_order_relaxed);
        while (n > seen && !alloc_track::largest.compare_exchange_weak(seen, n)) {
        }
    }
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

// The nothrow forms must come from the same allocator as the plain delete
// above: a library that allocates with them (the software GL driver does)
// frees through our operator delete.
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
