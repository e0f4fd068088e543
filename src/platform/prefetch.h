#pragma once

#include <cstddef>
#include <cstdint>

namespace quillon {

// Asks for the cache line at `address` to be brought into this processor's
// cache ready to be written, without waiting for it: a line another
// processor holds is taken over in the background. A compiler's own write
// prefetch is an ordinary read prefetch unless the build targets processors
// with the write form, so x86-64 gives it here; there, processors without it
// take the instruction for no operation. Never faults, whatever the address.
inline void PrefetchForWrite(const void* address) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(address)));
#elif defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

// Every cache line of the `size` bytes from `begin`, as PrefetchForWrite.
inline void PrefetchRangeForWrite(const void* begin, std::size_t size) {
    if (size == 0) return;
    const auto first = reinterpret_cast<std::uintptr_t>(begin) & ~std::uintptr_t{63};
    const auto end = reinterpret_cast<std::uintptr_t>(begin) + size;
    for (std::uintptr_t line = first; line < end; line += 64)
        PrefetchForWrite(reinterpret_cast<const void*>(line));
}

}  // namespace quillon
