/*
 * Reads the process's soft limit on open descriptors, and raises it toward the hard limit. Both
 * functions answer a long capped at kEnough and fall back to 1,024 when the limit cannot be read.
 */
#include "platform/descriptor_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace quillon {
namespace {

// Beyond this many, keeping descriptors gains nothing a run needs.
constexpr rlim_t kEnough = 1 << 20;

long Clamped(rlim_t value) {
    return static_cast<long>(std::min<rlim_t>(value, kEnough));
}

}  // namespace

long DescriptorLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    return Clamped(limit.rlim_cur);
}

long RaiseDescriptorLimit() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    // For example, a soft limit of 1,024 with a hard limit of 524,288 rises to 524,288. An
    // unlimited hard limit stops at 1,048,576.
    const rlim_t wanted = std::min(limit.rlim_max, kEnough);
    if (limit.rlim_cur < wanted) {
        const rlim_t before = limit.rlim_cur;
        limit.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return Clamped(before);
    }
    return Clamped(limit.rlim_cur);
}

}  // namespace quillon
