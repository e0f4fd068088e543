#include "rename/containers/large_memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace quillon {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kPage = 4096;
constexpr std::size_t kLine = 64;

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr bool kHugePages = true;
#else
constexpr bool kHugePages = false;
#endif

std::size_t MappedLength(std::size_t bytes) {
    return (bytes + kPage - 1) / kPage * kPage;
}

}  // namespace

void* AllocateLarge(std::size_t bytes) {
    if (bytes == 0) bytes = 1;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (kHugePages && bytes >= kHugePage) {
        // A huge page more than asked for, so the memory can start on a
        // huge page's boundary; the rest is given back at once. Mapped
        // pages come zeroed.
        const std::size_t length = MappedLength(bytes);
        void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        const auto base = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t start = (base + kHugePage - 1) & ~(kHugePage - 1);
        if (start > base) ::munmap(mapped, start - base);
        const std::uintptr_t end = base + length + kHugePage;
        if (end > start + length)
            ::munmap(reinterpret_cast<void*>(start + length), end - start - length);
        ::madvise(reinterpret_cast<void*>(start), length, MADV_HUGEPAGE);
        return reinterpret_cast<void*>(start);
    }
#endif
    // On a cache line's boundary, as a table of line-sized buckets needs.
    const std::size_t rounded = (bytes + kLine - 1) / kLine * kLine;
    void* memory = std::aligned_alloc(kLine, rounded);
    if (!memory) throw std::bad_alloc();
    std::memset(memory, 0, rounded);
    return memory;
}

void ReleaseLarge(void* memory, std::size_t bytes) noexcept {
    if (!memory) return;
    if (bytes == 0) bytes = 1;
#ifdef __linux__
    if (kHugePages && bytes >= kHugePage) {
        ::munmap(memory, MappedLength(bytes));
        return;
    }
#endif
    std::free(memory);
}

}  // namespace quillon
