/*
 * Checks the conversions between triangle strips and triangle lists in both directions. A
 * parameterised test expands each strip through the 16-bit, 16-to-32-bit and 32-bit routines and
 * expects the same triangles and count. The remaining tests cover appending to a filled array, and
 * Stripify, whose result is expanded again and compared with its input face by face.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Geometry/TriangleStrips.h"

namespace
{
// Gives the tests a std::vector that EXPECT_EQ can compare with a literal list.
template<class T>
std::vector<T> ToVector(const dynamic_array<T>& array)
{
    return std::vector<T>(array.begin(), array.end());
}

struct StripCase
{
    std::vector<uint16_t> strip;
    std::vector<uint32_t> triangles;
};

class StripExpansionTest : public testing::TestWithParam<StripCase>
{
};

TEST_P(StripExpansionTest, EveryWidthExpandsToTheSameTrianglesWithOneWinding)
{
    const StripCase& c = GetParam();
    const size_t count = c.strip.size();
    const std::vector<uint32_t> strip32(c.strip.begin(), c.strip.end());
    EXPECT_EQ(c.triangles.size() / 3, CountTrianglesInStrip(c.strip.data(), count));
    EXPECT_EQ(c.triangles.size() / 3, CountTrianglesInStrip32(strip32.data(), count));

    // One extra element behind the expected output acts as a guard: a triangle too many would
    // overwrite 0xBEEF. It also keeps the buffer non-empty for strips that draw nothing.
    std::vector<uint16_t> list16(c.triangles.size() + 1, 0xBEEF);
    Destripify(c.strip.data(), count, list16.data());
    EXPECT_EQ(std::vector<uint16_t>(c.triangles.begin(), c.triangles.end()),
              std::vector<uint16_t>(list16.begin(), list16.end() - 1));
    EXPECT_EQ(0xBEEF, list16.back());

    std::vector<uint32_t> list32(c.triangles.size());
    DestripifyTo32(c.strip.data(), count, list32.data());
    EXPECT_EQ(c.triangles, list32);
    Destripify32(strip32.data(), count, list32.data());
    EXPECT_EQ(c.triangles, list32);
}

// In {0, 1, 2, 2, 3, 4} the windows at positions 1 and 2 are degenerate and dropped, and (2, 3, 4)
// at the odd position 3 comes out flipped as (3, 2, 4). Strips shorter than three indices draw
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Strips, StripExpansionTest,
    testing::Values(StripCase{{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
                    StripCase{{0, 1, 2, 2, 3, 4}, {0, 1, 2, 3, 2, 4}},
                    StripCase{{0, 1, 2, 3, 4}, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
                    StripCase{{5, 6}, {}}, StripCase{{}, {}}));

TEST(TriangleStripTests, AppendingKeepsWhatTheArrayHeld)
{
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    triangles.push_back(7);
    const uint16_t strip[] = {0, 1, 2, 3};
    // Four strip indices add two triangles and the three below add one, so nine indices follow the
    // 7.
    AppendStripTriangles(strip, 4, triangles);
    const uint32_t strip32[] = {4, 5, 6};
    AppendStripTriangles32(strip32, 3, triangles);
    EXPECT_EQ((std::vector<uint32_t>{7, 0, 1, 2, 2, 1, 3, 4, 5, 6}), ToVector(triangles));
}

// Two triangles of a quad, sharing an edge.
const uint32_t kQuad[] = {0, 1, 2, 2, 1, 3};

TEST(TriangleStripTests, StripifyGivesOneStripDrawingTheSameTriangles)
{
    dynamic_array<uint32_t> strip(kMemTempAlloc);
    // The length passed is the number of indices, not faces.
    ASSERT_TRUE(Stripify(kQuad, 6, strip));
    // The result has to fit its allocation exactly, with no spare capacity left.
    EXPECT_EQ(strip.size(), strip.capacity());
    EXPECT_EQ(2u, CountTrianglesInStrip32(strip.data(), strip.size()));
    std::vector<uint32_t> list(6);
    Destripify32(strip.data(), strip.size(), list.data());
    // The same two faces come back, each with its winding (rotations of the input).
    auto sameFace = [](const uint32_t* a, const uint32_t* b) {
        // Tries the three rotations only; a mirrored face such as (1, 0, 2) for (0, 1, 2) does not
        // match.
        for (int r = 0; r < 3; ++r)
        {
            if (a[0] == b[r] && a[1] == b[(r + 1) % 3] && a[2] == b[(r + 2) % 3])
                return true;
        }
        return false;
    };
    for (int face = 0; face < 2; ++face)
    {
        const uint32_t* expected = kQuad + face * 3;
        EXPECT_TRUE(sameFace(expected, list.data()) || sameFace(expected, list.data() + 3)) << face;
    }
}

TEST(TriangleStripTests, StripifyRefusesWhatTheStripifierCannotMakeOneStripOf)
{
    dynamic_array<uint32_t> strip(kMemTempAlloc);
    // A leftover value shows that a failed call empties the output instead of leaving the old
    // contents.
    strip.push_back(99);
    EXPECT_FALSE(Stripify(kQuad, 0, strip));
    EXPECT_TRUE(strip.empty());

    // Three faces on the edge 0-1: the stripifier takes no such list.
    const uint32_t fan[] = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    strip.push_back(99);
    EXPECT_FALSE(Stripify(fan, 9, strip));
    EXPECT_TRUE(strip.empty());
}
}
