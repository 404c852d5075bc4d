#pragma once
// Counts the heap allocations of the whole program by replacing the global operator new. Include it
// in exactly one translation unit of a benchmark binary (each bench/*.cpp is its own binary).
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<uint64_t> allocations{0};

inline uint64_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

// Kept out of line: the compiler would otherwise see free() meet a pointer from operator new.
[[gnu::noinline]] inline void release(void* p) noexcept {
    std::free(p);
}

}  // namespace bench

void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p) noexcept {
    bench::release(p);
}
void operator delete[](void* p) noexcept {
    bench::release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    bench::release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    bench::release(p);
}
