#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

namespace
{
dynamic_array<uint32_t> ThreeValues()
{
    dynamic_array<uint32_t> values;
    for (uint32_t value : {7u, 8u, 9u})
        values.push_back(value);
    return values;
}

void ExpectThreeValues(const dynamic_array<uint32_t>& values)
{
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], 7u);
    EXPECT_EQ(values[1], 8u);
    EXPECT_EQ(values[2], 9u);
}
}

// A growth the array cannot have never leaves a size it has no room for: the asking form answers
// false and keeps the array, every other form ends the process before anything is written.
TEST(DynamicArrayGrowth, ARefusedGrowthKeepsTheArrayOrEndsTheProcess)
{
    const size_t tooMany = dynamic_array<uint32_t>::max_size() + 1;
    dynamic_array<uint32_t> values = ThreeValues();
    EXPECT_FALSE(values.try_resize_initialized(tooMany, 1u));
    ExpectThreeValues(values);
    EXPECT_TRUE(values.try_resize_initialized(5, 1u));
    EXPECT_EQ(values.size(), 5u);
    EXPECT_EQ(values[4], 1u);

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ThreeValues().resize_uninitialized(tooMany), "");
    EXPECT_DEATH(ThreeValues().resize_initialized(tooMany, 1u), "");
    EXPECT_DEATH(ThreeValues().reserve(tooMany), "");
    EXPECT_DEATH(ThreeValues().append_uninitialized(tooMany), "");
}
