/*
 * Runs a second thread that reads a folder's entries with getdents64 into a ring of kBuffers
 * buffers, ahead of the caller. `read_` and `givenBack_` count buffers filled and returned, and
 * the mutex and condition variable keep both threads in step. Next returns the caller's previous
 * buffer, which lets the reader fill it again, then waits for a filled one.
 */
#include "rename/listing/entries_read_ahead.h"

#include <dirent.h>

#include <cerrno>

namespace quillon {

EntriesReadAhead::EntriesReadAhead(int fd, long bufferSize) : fd_(fd), bufferSize_(bufferSize) {
    // Filled by the kernel before they are read: not cleared first.
    for (auto& buffer : buffers_) buffer = std::make_unique_for_overwrite<char[]>(bufferSize_);
    thread_ = std::thread([this] { Read(); });
}

EntriesReadAhead::~EntriesReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void EntriesReadAhead::Read() {
    for (;;) {
        long slot = 0;
        {
            std::unique_lock lock(mutex_);
            // Waits while every slot is either filled or held by the caller.
            changed_.wait(lock, [this] { return stop_ || read_ - givenBack_ < kBuffers; });
            if (stop_) return;
            slot = read_ % kBuffers;
        }
        // The buffer is neither in the caller's hands nor waiting for it.
        const ssize_t got = ::getdents64(fd_, buffers_[slot].get(), bufferSize_);
        const int code = got < 0 ? errno : 0;
        {
            std::lock_guard lock(mutex_);
            if (got > 0) {
                filled_[slot] = got;
                ++read_;
            } else {
                error_ = code;
                ended_ = true;
            }
        }
        changed_.notify_all();
        // Zero marks the end of the folder and a negative value a failed read; either way the
        // thread ends.
        if (got <= 0) return;
    }
}

const char* EntriesReadAhead::Next(long* filled) {
    std::unique_lock lock(mutex_);
    if (handing_) {
        ++givenBack_;
        handing_ = false;
        changed_.notify_all();
    }
    changed_.wait(lock, [this] { return read_ > givenBack_ || ended_; });
    // Equal counts after the wait mean the reading ended with no buffer left to hand out.
    if (read_ == givenBack_) return nullptr;
    handing_ = true;
    const long slot = givenBack_ % kBuffers;
    *filled = filled_[slot];
    return buffers_[slot].get();
}

}  // namespace quillon
