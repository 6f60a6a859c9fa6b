/*
 * Checks ParseRenderQueue against a table of names with offsets.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Runtime/Shaders/RenderQueue.h"

namespace
{
TEST(RenderQueue, NamesWithOffsets)
{
    struct Case
    {
        const char* name;
        bool parsed;
        int queue;
    };
    // Huge offsets saturate: the positive one ends at INT_MAX, the negative one at INT_MIN before
    // Background's 1000 is added.
    const Case cases[] = {
        {"Background", true, 1000},
        {"geometry+1", true, 2001},
        {"Geometry-1", true, 1999},
        {"AlphaTest", true, 2450},
        {"Transparent-100", true, 2900},
        {"OVERLAY", true, 4000},
        {"Overlay+5 and more", true, 4005},
        {"Geometry+99999999999", true, INT_MAX},
        {"Background-99999999999", true, INT_MIN + 1000},
        {"GeometryX", false, 7},
        {"Geo", false, 7},
        {"", false, 7},
        {"Opaque", false, 7},
    };
    for (const Case& test : cases)
    {
        // A refused name must leave this starting value alone, hence 7 in those rows.
        int queue = 7;
        EXPECT_EQ(ParseRenderQueue(test.name, queue), test.parsed) << test.name;
        EXPECT_EQ(queue, test.queue) << test.name;
    }
}
}
