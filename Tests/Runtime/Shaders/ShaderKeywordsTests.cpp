/*
 * Checks the registry that gives each shader keyword an index, and the 64-bit set that keeps such
 * indices as bits. The registry is shared by the process, so the fixture cleans it before and
 * after each test; otherwise the exact indices expected here would depend on earlier tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Each test runs in a process of its own, so the registry starts unbuilt; the tests that need a
// fresh registry clean it up first all the same.
class ShaderKeywords : public testing::Test
{
protected:
    void SetUp() override { CleanupShaderKeywords(); }
    void TearDown() override { CleanupShaderKeywords(); }
};

TEST_F(ShaderKeywords, BuiltinKeywordsComeFirstInTheirOrder)
{
    // The built-in keywords take 0 to 18, so the first new name gets 19.
    EXPECT_EQ(GetOrCreateShaderKeyword("MY_FIRST_KEYWORD"), 19);
    EXPECT_EQ(GetOrCreateShaderKeyword("SPOT"), kKeywordSpot);
    EXPECT_EQ(GetOrCreateShaderKeyword("SHADOWS_NATIVE"), kKeywordShadowsNative);
    EXPECT_EQ(GetOrCreateShaderKeyword("HDR_LIGHT_PREPASS_ON"), 18);
    // Lookup respects case: "spot" is a new name, not SPOT.
    EXPECT_EQ(GetOrCreateShaderKeyword("spot"), 20);
    EXPECT_EQ(GetOrCreateShaderKeyword("MY_FIRST_KEYWORD"), 19);
}

TEST_F(ShaderKeywords, SixtyFourNamesAtMost)
{
    // Indices 19 to 63 use up the free places.
    for (int index = kBuiltinShaderKeywordCount; index < kMaxShaderKeywords; ++index)
        EXPECT_EQ(GetOrCreateShaderKeyword(("KEYWORD_" + std::to_string(index)).c_str()), index);
    // A full registry answers 64 and stores nothing, and names it already knows are still found.
    EXPECT_EQ(GetOrCreateShaderKeyword("ONE_TOO_MANY"), 64);
    EXPECT_EQ(GetOrCreateShaderKeyword("ONE_TOO_MANY"), 64);
    EXPECT_EQ(GetOrCreateShaderKeyword("KEYWORD_63"), 63);

    ShaderKeywordSet set;
    // Enabling 64 sets no bit, so a keyword that didn't fit has no effect.
    set.Enable(GetOrCreateShaderKeyword("ONE_TOO_MANY"));
    EXPECT_EQ(set, ShaderKeywordSet());
}

TEST_F(ShaderKeywords, CleanupStartsAFreshRegistry)
{
    EXPECT_EQ(GetOrCreateShaderKeyword("BEFORE_CLEANUP"), 19);
    CleanupShaderKeywords();
    EXPECT_EQ(GetOrCreateShaderKeyword("AFTER_CLEANUP"), 19);
    EXPECT_EQ(GetOrCreateShaderKeyword("BEFORE_CLEANUP"), 20);
}

TEST(ShaderKeywordSet, IndicesAreBitsOfTwoWords)
{
    ShaderKeywordSet set;
    set.Enable(0);
    set.Enable(31);
    set.Enable(32);
    set.Enable(40);
    set.Enable(64);
    set.Enable(-1);
    // 0 and 31 are bits of the low word; 32 and 40 become bits 0 and 8 of the high word, which
    // gives 0x101.
    EXPECT_EQ(set.low, 0x80000001u);
    EXPECT_EQ(set.high, 0x00000101u);
    EXPECT_TRUE(set.IsEnabled(40));
    EXPECT_FALSE(set.IsEnabled(64));
    set.Disable(31);
    set.Disable(64);
    EXPECT_EQ(set.GetMask(), 0x0000010100000001ull);

    ShaderKeywordSet other;
    other.Enable(63);
    set.Add(other);
    EXPECT_EQ(set.high, 0x80000101u);
    EXPECT_EQ(ShaderKeywordSet::FromMask(set.GetMask()), set);
}
}
