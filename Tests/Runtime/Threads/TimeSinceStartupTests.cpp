/*
 * Checks that the startup clock is not negative and advances by at least the time slept.
 */
#include <gtest/gtest.h>

#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/TimeSinceStartup.h"

namespace
{
TEST(TimeSinceStartup, FollowsRealTime)
{
    const double first = GetTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    Thread::Sleep(0.01);
    const double second = GetTimeSinceStartup();
    EXPECT_GE(second - first, 0.01);
}
}
