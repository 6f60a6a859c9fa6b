/*
 * Checks that tag names map to identifiers regardless of case, and that an identifier leads back
 * to the spelling first seen.
 */
#include <gtest/gtest.h>

#include "Runtime/Shaders/ShaderTags.h"

namespace
{
TEST(ShaderTags, InternedIgnoringCaseWithTheFirstSpelling)
{
    const ShaderTagID queue = GetShaderTagID("TagTestQueue");
    EXPECT_EQ(GetShaderTagID("TAGTESTQUEUE"), queue);
    EXPECT_EQ(GetShaderTagID("tagtestqueue"), queue);
    EXPECT_STREQ(GetShaderTagName(queue), "TagTestQueue");

    const ShaderTagID next = GetShaderTagID("TagTestTransparent");
    // The other spellings used up no identifier, so the next new name follows directly.
    EXPECT_EQ(next, queue + 1);
    EXPECT_STREQ(GetShaderTagName(GetShaderTagID("TAGTESTTRANSPARENT")), "TagTestTransparent");
    EXPECT_NE(GetShaderTagID("TagTestQueue_"), queue);
    // The two brackets differ by 0x20, just as upper and lower case letters do.
    EXPECT_NE(GetShaderTagID("[TagTest"), GetShaderTagID("{TagTest"));  // only letters fold
}

TEST(ShaderTags, UnknownIdentifiersHaveNoName)
{
    const ShaderTagID last = GetShaderTagID("TagTestNewest");
    // Identifiers past the newest, or negative, get a placeholder instead of a null pointer.
    EXPECT_STREQ(GetShaderTagName(last + 1), "<unknown tag>");
    EXPECT_STREQ(GetShaderTagName(-1), "<unknown tag>");
}
}
