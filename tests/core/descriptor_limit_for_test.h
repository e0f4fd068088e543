/*
 * Lowers the soft limit on open descriptors while the object lives and restores the limit read at
 * construction when it is destroyed. Copying is deleted so that the saved limit is restored only
 * once.
 */
#pragma once

#include <sys/resource.h>

namespace quillon::testing {

// Sets the soft limit on open descriptors for its lifetime.
class DescriptorLimitForTest {
  public:
    explicit DescriptorLimitForTest(rlim_t soft) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        struct rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimitForTest() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    DescriptorLimitForTest(const DescriptorLimitForTest&) = delete;
    DescriptorLimitForTest& operator=(const DescriptorLimitForTest&) = delete;

  private:
    struct rlimit saved_ {};
};

}  // namespace quillon::testing
