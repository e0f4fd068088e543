#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace quillon::testing {

// A forked copy of the test program running one function, with a time
// limit: what hangs is killed and counts as failed. The child ends with
// _exit, so it runs none of the parent's exit handlers.
class BoundedChild {
  public:
    using Clock = std::chrono::steady_clock;

    explicit BoundedChild(const std::function<int()>& body) {
        pid_ = fork();
        if (pid_ == 0) _exit(body());
    }
    ~BoundedChild() { Kill(); }
    BoundedChild(const BoundedChild&) = delete;
    BoundedChild& operator=(const BoundedChild&) = delete;

    bool Started() const { return pid_ > 0; }

    // The child's exit code; -1 when it was killed at the deadline or ended
    // by a signal.
    int Wait(Clock::time_point deadline) {
        if (pid_ <= 0) return -1;
        for (;;) {
            int status = 0;
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (done < 0 || Clock::now() >= deadline) {
                Kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
};

}  // namespace quillon::testing
