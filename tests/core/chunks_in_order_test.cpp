#include "rename/containers/chunks_in_order.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <vector>

namespace quillon {
namespace {

struct ChunksCase {
    const char* name;
    qsizetype chunks;
    int threads;
    qsizetype window;
};

void PrintTo(const ChunksCase& c, std::ostream* os) {
    *os << c.name;
}

class ChunksInOrderTest : public ::testing::TestWithParam<ChunksCase> {};

// Every chunk is worked once and handed on once, in chunk order, however the
// threads shared them out.
TEST_P(ChunksInOrderTest, HandsEveryResultOnInOrder) {
    const ChunksCase c = GetParam();
    std::vector<std::atomic<int>> worked(static_cast<std::size_t>(c.chunks));
    std::vector<qsizetype> handedOn;
    ChunksInOrder<std::vector<qsizetype>>::Run(
        c.chunks, c.threads,
        [&](qsizetype chunk, std::vector<qsizetype>& result) {
            result.assign({chunk, chunk});
            ++worked[static_cast<std::size_t>(chunk)];
        },
        [&](std::vector<qsizetype>& result) {
            ASSERT_EQ(result.size(), 2U);
            EXPECT_EQ(result[0], result[1]);
            handedOn.push_back(result[0]);
        },
        c.window);
    ASSERT_EQ(handedOn.size(), static_cast<std::size_t>(c.chunks));
    for (qsizetype i = 0; i < c.chunks; ++i) {
        EXPECT_EQ(handedOn[static_cast<std::size_t>(i)], i);
        EXPECT_EQ(worked[static_cast<std::size_t>(i)], 1) << "chunk " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ChunksInOrderTest,
                         ::testing::Values(ChunksCase{"OneThread", 100, 1, 64},
                                           ChunksCase{"TwoThreads", 2000, 2, 64},
                                           ChunksCase{"FourThreadsNarrowWindow", 500, 4, 2},
                                           ChunksCase{"WindowOfOne", 50, 3, 1},
                                           ChunksCase{"MoreThreadsThanChunks", 3, 8, 64},
                                           ChunksCase{"NoChunk", 0, 2, 64}),
                         [](const ::testing::TestParamInfo<ChunksCase>& info) {
                             return info.param.name;
                         });

// While the first chunk is still worked on, the other thread works on the
// next ones, but not on more than the window holds: their results wait in
// memory for the first one's.
TEST(ChunksInOrder, WorksSideBySideWithinTheWindow) {
    constexpr qsizetype kWindow = 3;
    std::mutex mutex;
    std::condition_variable changed;
    qsizetype othersDone = 0;
    bool firstDone = false;
    qsizetype startedBeforeFirstDone = 0;
    std::vector<qsizetype> handedOn;
    ChunksInOrder<qsizetype>::Run(
        20, 2,
        [&](qsizetype chunk, qsizetype& result) {
            result = chunk;
            std::unique_lock lock(mutex);
            if (chunk == 0) {
                // Waits for the two chunks after it, done on the other
                // thread; a run of one chunk after the other would time out.
                EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(10),
                                             [&] { return othersDone == kWindow - 1; }));
                // A moment for the other thread to take a chunk it must not.
                changed.wait_for(lock, std::chrono::milliseconds(50), [] { return false; });
                firstDone = true;
                return;
            }
            if (!firstDone) startedBeforeFirstDone = std::max(startedBeforeFirstDone, chunk);
            ++othersDone;
            changed.notify_all();
        },
        [&](qsizetype& result) { handedOn.push_back(result); }, kWindow);
    EXPECT_EQ(startedBeforeFirstDone, kWindow - 1);
    ASSERT_EQ(handedOn.size(), 20U);
    for (qsizetype i = 0; i < 20; ++i) EXPECT_EQ(handedOn[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace quillon
