#pragma once

#include <cstddef>

namespace quillon {

// Memory for large arrays that are read all over rather than in order (a
// hash table, names read in sorted order): where the system offers them it
// lies in huge pages, so a random read does not also miss the processor's
// address cache. Smaller sizes come from the ordinary heap. Zeroed, on a
// cache line's boundary; throws
// std::bad_alloc when there is no memory, as operator new does.
void* AllocateLarge(std::size_t bytes);
void ReleaseLarge(void* memory, std::size_t bytes) noexcept;

// The same for standard containers.
template <typename T>
struct LargeMemoryAllocator {
    using value_type = T;
    LargeMemoryAllocator() = default;
    template <typename U>
    LargeMemoryAllocator(const LargeMemoryAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateLarge(n * sizeof(T))); }
    void deallocate(T* memory, std::size_t n) noexcept { ReleaseLarge(memory, n * sizeof(T)); }
    template <typename U>
    bool operator==(const LargeMemoryAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace quillon
