/*
 * Keeps the device's per-frame draw and batch counters together with an estimate of the screen's
 * memory. AddDrawCall and AddBatch add to the counters, ResetCounters zeroes them, and
 * SetScreenParams updates the separate screen fields.
 */
#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// A frame's counts stop at the int range: a script's draw of int.MaxValue vertices counts as many.
void AddCount(int& counter, int amount)
{
    // Adding in 64 bits keeps the sum exact before it is clamped: 2147483600 + 100 becomes
    // 2147483647 instead of overflowing.
    const int64_t sum = int64_t(counter) + amount;
    counter = int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}

// The starting estimate agrees with the formula in SetScreenParams: 64 x 64 x (4 + 1 x (4 + 4)) =
// 49152, or 0xC000.
GfxDeviceStats::GfxDeviceStats()
    : screenWidth(64), screenHeight(64), screenFirstBytes(4), screenSecondBytes(4), screenThirdBytes(4),
      screenAntiAlias(0), screenEstimatedBytes(0xC000), screenReserved{0, 0}, frameStartTime(0.0),
      accumulatedFrameTime(0.0), insideFrame(false)
{
    ResetCounters();
}

void GfxDeviceStats::SetScreenParams(int width, int height, int firstBytes, int secondBytes, int thirdBytes,
                                     int antiAlias)
{
    screenWidth = width;
    screenHeight = height;
    if (firstBytes >= 0)
        screenFirstBytes = firstBytes;
    if (secondBytes >= 0)
        screenSecondBytes = secondBytes;
    if (thirdBytes >= 0)
        screenThirdBytes = thirdBytes;
    if (antiAlias >= 0)
        screenAntiAlias = antiAlias;
    // Only the first and third sizes grow with the samples: 1920 x 1080 with 4 bytes each and
    // antiAlias 4 gives 2073600 x (4 + 4 x 8) = 74649600.
    screenEstimatedBytes = screenWidth * screenHeight *
                           (screenSecondBytes + std::max(screenAntiAlias, 1) * (screenFirstBytes + screenThirdBytes));
}

void GfxDeviceStats::ResetCounters()
{
    // Clears just the plain counter block; the whole object has virtual functions and must not be
    // overwritten this way.
    std::memset(&counters, 0, sizeof(counters));
}

void GfxDeviceStats::AddDrawCall(int primitives, int vertices, int64_t ticks)
{
    ++counters.drawCalls;
    AddCount(counters.triangles, primitives);
    AddCount(counters.primitives, primitives);
    AddCount(counters.vertices, vertices);
    counters.drawTime += ticks;
}

void GfxDeviceStats::AddBatch(int drawCalls, int triangles, int vertices, int64_t ticks)
{
    ++counters.batches;
    AddCount(counters.batchedDrawCalls, drawCalls);
    AddCount(counters.batchedTriangles, triangles);
    AddCount(counters.batchedVertices, vertices);
    counters.batchTime += ticks;
}

void GfxDeviceStats::CopyCountersFrom(const GfxDeviceStats& other)
{
    counters = other.counters;
    accumulatedFrameTime = other.accumulatedFrameTime;
}
