#pragma once

#include <QtGlobal>
#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quillon {

// Works through chunks 0, 1, 2 ... on several threads at once (the caller's
// among them), each chunk on one thread, and hands every chunk's result on
// in chunk order, one at a time: work done side by side, reported as if done
// one chunk after the other. A thread takes the next chunk only while fewer
// than `window` chunks wait to be handed on, so one slow chunk holds back the
// others' results in bounded memory. Results lie in slots that come round
// again: a result type keeps its memory from one chunk to the next, and
// `work` must start by emptying what it finds.
template <typename Result>
class ChunksInOrder {
  public:
    // Chunk `chunk`'s work, its result left in `result`. Runs on any of the
    // threads, side by side with other chunks' work.
    using Work = std::function<void(qsizetype chunk, Result& result)>;
    // Called for the results in chunk order, never two at once (under a
    // lock, so briefly), on whichever thread finished the chunk it waited
    // for.
    using HandOn = std::function<void(Result& result)>;

    static constexpr qsizetype kWindow = 64;

    // Returns when every chunk's result has been handed on.
    static void Run(qsizetype chunks, int threads, const Work& work, const HandOn& handOn,
                    qsizetype window = kWindow) {
        ChunksInOrder run(chunks, work, handOn, window);
        std::vector<std::thread> helpers;
        for (int t = 1; t < threads && t < chunks; ++t)
            helpers.emplace_back([&run] { run.Take(); });
        run.Take();
        for (std::thread& helper : helpers) helper.join();
    }

  private:
    ChunksInOrder(qsizetype chunks, const Work& work, const HandOn& handOn, qsizetype window)
        : chunks_(chunks),
          window_(window < 1 ? 1 : window),
          work_(work),
          handOn_(handOn),
          slots_(static_cast<std::size_t>(window_)),
          done_(static_cast<std::size_t>(window_), false) {}

    Result& Slot(qsizetype chunk) { return slots_[static_cast<std::size_t>(chunk % window_)]; }

    void Take() {
        std::unique_lock lock(mutex_);
        for (;;) {
            // A chunk's slot is free once the chunk a window before it has
            // been handed on.
            changed_.wait(lock, [this] { return next_ >= chunks_ || next_ < handedOn_ + window_; });
            if (next_ >= chunks_) return;
            const qsizetype chunk = next_++;
            lock.unlock();
            work_(chunk, Slot(chunk));
            lock.lock();
            done_[static_cast<std::size_t>(chunk % window_)] = true;
            bool handed = false;
            while (handedOn_ < chunks_ && done_[static_cast<std::size_t>(handedOn_ % window_)]) {
                handOn_(Slot(handedOn_));
                done_[static_cast<std::size_t>(handedOn_ % window_)] = false;
                ++handedOn_;
                handed = true;
            }
            if (handed) changed_.notify_all();
        }
    }

    const qsizetype chunks_;
    const qsizetype window_;
    const Work& work_;
    const HandOn& handOn_;
    std::vector<Result> slots_;
    std::vector<bool> done_;  // per slot: worked, not yet handed on
    std::mutex mutex_;
    std::condition_variable changed_;
    qsizetype next_ = 0;      // the next chunk to be taken
    qsizetype handedOn_ = 0;  // the next chunk to be handed on
};

// How many threads work side by side where the work allows: the processors,
// between two and four. Two also on one processor, where one thread's wait
// for the disk overlaps the other's work.
inline int SideBySideThreadCount() {
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2U, 4U));
}

}  // namespace quillon
