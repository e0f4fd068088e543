#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "platform/prefetch.h"

namespace quillon {

// Makes items 0, 1, 2 ... of a run on a thread of its own, at most a fixed
// stretch ahead of the thread that takes them, in order. The making must
// depend only on what neither thread changes meanwhile. One maker, one
// taker, and the two wake each other once per batch, not per item. The taker
// uses each item where it lies and gives it back with the next Take: the
// maker then overwrites it, so what an item holds is allocated and freed on
// the maker's thread alone (a block freed on another thread than the one
// that allocated it makes the two contend for the allocator's lock).
template <typename Item>
class PlanAhead {
  public:
    using Make = std::function<void(qsizetype index, Item& item)>;

    PlanAhead(qsizetype count, Make make)
        : count_(count), make_(std::move(make)), slots_(kSlots), thread_([this] { Run(); }) {}

    ~PlanAhead() {
        // Room without end wakes a waiting maker, which then sees the stop.
        stop_.store(true, std::memory_order_relaxed);
        taken_.store(count_ + kSlots, std::memory_order_release);
        taken_.notify_one();
        thread_.join();
    }

    PlanAhead(const PlanAhead&) = delete;
    PlanAhead& operator=(const PlanAhead&) = delete;

    // Item `index`, which must come after the last taken (the items passed
    // over are given back unused); valid until the next Take, which gives it
    // back.
    Item& Take(qsizetype index) {
        // Every item before this one is given back first, so that a maker
        // waiting for room makes it; the maker is woken once per batch given
        // back (a leap of more than the slots always crosses one).
        taken_.store(index, std::memory_order_release);
        if (index / kBatch != lastTaken_ / kBatch) taken_.notify_one();
        lastTaken_ = index;
        qsizetype made = made_.load(std::memory_order_acquire);
        while (made <= index) {
            made_.wait(made, std::memory_order_acquire);
            made = made_.load(std::memory_order_acquire);
        }
        // The item after next, made on the maker's processor, is asked for
        // now, ready to be written (the taker moves what it holds), so that
        // it is here when the taker looks ahead into it with the next.
        const Item& later = slots_[static_cast<std::size_t>((index + 2) % kSlots)];
        PrefetchRangeForWrite(&later, sizeof(Item));
        return slots_[static_cast<std::size_t>(index % kSlots)];
    }

    // Item `index` (no further than the one after the last taken) when it
    // is made already, for a look ahead; null otherwise. The taker's only.
    const Item* Made(qsizetype index) const {
        if (index >= count_ || made_.load(std::memory_order_acquire) <= index) return nullptr;
        return &slots_[static_cast<std::size_t>(index % kSlots)];
    }

  private:
    static constexpr qsizetype kSlots = 2048;
    static constexpr qsizetype kBatch = 1024;

    void Run() {
        for (qsizetype i = 0; i < count_; ++i) {
            qsizetype taken = taken_.load(std::memory_order_acquire);
            while (i - taken >= kSlots) {
                taken_.wait(taken, std::memory_order_acquire);
                taken = taken_.load(std::memory_order_acquire);
            }
            if (stop_.load(std::memory_order_relaxed)) break;
            make_(i, slots_[static_cast<std::size_t>(i % kSlots)]);
            made_.store(i + 1, std::memory_order_release);
            if ((i + 1) % kBatch == 0 || i + 1 == count_) made_.notify_one();
        }
    }

    const qsizetype count_;
    Make make_;
    std::vector<Item> slots_;
    std::atomic<qsizetype> made_{0};
    std::atomic<qsizetype> taken_{0};
    std::atomic<bool> stop_{false};
    qsizetype lastTaken_ = 0;  // the taker's own
    std::thread thread_;
};

}  // namespace quillon
