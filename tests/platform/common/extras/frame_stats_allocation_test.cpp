// Recording a frame never allocates. This executable replaces the global
// allocation functions, so it runs on its own.
#include "extras/frame_stats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

bool counting = false;
long allocations = 0;

}  // namespace

void* operator new(size_t size)
{
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    std::free(p);
}

namespace {

TEST(FrameStatsAllocation, RecordingAndSummingAllocateNothing)
{
    static platform::d3d9::FrameStats stats;
    int64_t t = 0;
    counting = true;
    for (int i = 0; i < 100000; ++i) {
        t += 1000 + (i * 7919) % 50000000;
        stats.Record(t);
    }
    const double low = stats.Summary().lowFps;
    char line[160];
    stats.Format(line, sizeof line);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(low, 0);
}

}  // namespace
