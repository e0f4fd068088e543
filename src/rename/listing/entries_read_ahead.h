#pragma once

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace quillon {

// Reads a folder's entries (getdents64) on a thread of its own into a few
// buffers ahead of the thread that goes through them, so that the kernel's
// reading of a large folder and the caller's work on the entries already
// read overlap instead of taking turns. Reads on from where the descriptor
// stands; the descriptor is not read by anyone else meanwhile.
class EntriesReadAhead {
  public:
    EntriesReadAhead(int fd, long bufferSize);
    // Stops the reading (a read under way is finished first).
    ~EntriesReadAhead();
    EntriesReadAhead(const EntriesReadAhead&) = delete;
    EntriesReadAhead& operator=(const EntriesReadAhead&) = delete;

    // The next buffer read, its size in `*filled`; the one handed out before
    // is given back first. Null at the end of the folder, or after a failed
    // read (see Error).
    const char* Next(long* filled);
    // 0, or the errno of the read that failed; known once Next gave null.
    int Error() const { return error_; }

  private:
    static constexpr int kBuffers = 4;

    void Read();

    const int fd_;
    const long bufferSize_;
    std::array<std::unique_ptr<char[]>, kBuffers> buffers_;
    std::array<long, kBuffers> filled_{};
    std::mutex mutex_;
    std::condition_variable changed_;
    // Buffers read and buffers given back, since the start; the reader fills
    // buffer `read_ % kBuffers` while fewer than kBuffers are in hand.
    long read_ = 0;
    long givenBack_ = 0;
    bool handing_ = false;  // the caller holds buffer givenBack_ % kBuffers
    bool ended_ = false;
    bool stop_ = false;
    int error_ = 0;
    std::thread thread_;
};

}  // namespace quillon
