/*
 * Checks how markup in a text becomes a list of format changes. An opening tag and its closing tag
 * each give a record with a kind, a position in the source text and the number of units to skip;
 * the closing one repeats the kind with bit 0x8000 added. Most tests go through Parse, while the
 * last one calls the tag readers that share a moving position.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Text/RichText.h"

namespace
{
// Widens one char at a time without decoding UTF-8, which is enough for the ASCII markup used
// here.
std::u16string U(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

dynamic_array<TextFormatChange> Parse(const std::string& text)
{
    const std::u16string units = U(text);
    dynamic_array<TextFormatChange> changes;
    ParseRichText(units.data(), static_cast<int>(units.size()), changes);
    return changes;
}

// Packs as 0xRRGGBBAA, so red at half alpha reads 0xff000080. The casts come before the shifts
// because a channel promoted to int would overflow at 255 << 24.
uint32_t Bytes(ColorRGBA32 c)
{
    return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
}
}

TEST(RichTextTest, BoldTagsGiveAnOpeningAndAClosingRecord)
{
    const dynamic_array<TextFormatChange> changes = Parse("<b>bold</b>");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, 1);
    EXPECT_EQ(changes[0].startPosition, 0);
    EXPECT_EQ(changes[0].skipLength, 3);
    EXPECT_EQ(changes[1].kind, 0x8001);
    // Positions count the markup too: three units of "<b>" and four letters put the closing tag at
    // 7.
    EXPECT_EQ(changes[1].startPosition, 7);
    EXPECT_EQ(changes[1].skipLength, 4);
}

TEST(RichTextTest, ColourValuesAreReadFromHexOrNames)
{
    // Short forms double each digit, so #f008 becomes ff000088, and the fourth digit is alpha:
    // #ff00 is yellow with alpha 0. A wrong digit count or an unknown name still gives a record,
    // coloured white. Names ignore case and may be quoted.
    const struct
    {
        const char* text;
        uint32_t rgba;
    } cases[] = {
        {"<color=#ff000080>x</color>", 0xff000080}, {"<color=red>x</color>", 0xff0000ff},
        {"<color=\"red\">x</color>", 0xff0000ff},   {"<color='lime'>x</color>", 0x00ff00ff},
        {"<COLOR=Navy>x</color>", 0x000080ff},      {"<color=#f00>x</color>", 0xff0000ff},
        {"<color=#f008>x</color>", 0xff000088},     {"<color=#ff00>x</color>", 0xffff0000},     {"<color=#ff0000>x</color>", 0xff0000ff},
        {"<color=#ff000>x</color>", 0xffffffff},     {"<color=pink>x</color>", 0xffffffff},
    };
    for (const auto& c : cases)
    {
        const dynamic_array<TextFormatChange> changes = Parse(c.text);
        ASSERT_EQ(changes.size(), 2u) << c.text;
        EXPECT_EQ(changes[0].kind, 4) << c.text;
        EXPECT_EQ(Bytes(changes[0].color), c.rgba) << c.text;
    }
}

TEST(RichTextTest, TheColourTableHoldsItsTwentyTwoNames)
{
    const struct
    {
        const char* name;
        uint32_t rgba;
    } names[] = {{"red", 0xff0000ff},      {"cyan", 0x00ffffff},    {"blue", 0x0000ffff},   {"darkblue", 0x0000a0ff},
                 {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff},  {"yellow", 0xffff00ff}, {"lime", 0x00ff00ff},
                 {"fuchsia", 0xff00ffff},  {"white", 0xffffffff},   {"silver", 0xc0c0c0ff}, {"grey", 0x808080ff},
                 {"black", 0x000000ff},    {"orange", 0xffa500ff},  {"brown", 0xa52a2aff},  {"maroon", 0x800000ff},
                 {"green", 0x008000ff},    {"olive", 0x808000ff},   {"navy", 0x000080ff},   {"teal", 0x008080ff},
                 {"aqua", 0x00ffffff},     {"magenta", 0xff00ffff}};
    // Unknown names read as white, so a name lost from the table would show up here as 0xffffffff.
    for (const auto& n : names)
        EXPECT_EQ(Bytes(ParseColour(n.name)), n.rgba) << n.name;
}

TEST(RichTextTest, MarkupThatDoesNotNestGivesNoRecords)
{
    // One faulty tag voids the whole text: "<b>open" does not even keep its opening record.
    for (const char* text : {"<b><i>x</b></i>", "<x>", "<width>a", "<b>open", "close</i>", "<bold>", "<b >x</b>",
                             "</color=red>", "<b"})
        EXPECT_TRUE(Parse(text).empty()) << text;
    EXPECT_EQ(Parse("<b><i>x</i></b>").size(), 4u);
}

TEST(RichTextTest, AQuadCarriesItsAttributesAndClosesItself)
{
    const dynamic_array<TextFormatChange> changes = Parse("<quad material=1 size=20 x=0.5 width=0.5>");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, 32 | 16 | 8);
    EXPECT_EQ(changes[0].material, 1);
    EXPECT_EQ(changes[0].size, 20);
    EXPECT_EQ(changes[0].imageRect, Rectf(0.5F, 0.0F, 0.5F, 1.0F));
    // The skip covers the entire tag, 41 units, so the closing record at the same place has
    // nothing left to skip. The y of 0 and height of 1 are defaults, as the tag names neither.
    EXPECT_EQ(changes[0].skipLength, 41);
    EXPECT_EQ(changes[1].kind, (32 | 16 | 8) | 0x8000);
    EXPECT_EQ(changes[1].startPosition, 0);
    EXPECT_EQ(changes[1].skipLength, 0);
}

TEST(RichTextTest, MarkupSizesStayWithinTheLargestTexture)
{
    const struct
    {
        const char* text;
        // Sizes are clamped to the range 0 to 4096, for text and quads alike, rather than
        // rejected.
        int size;
    } cases[] = {{"<size=20>a</size>", 20}, {"<size=-5>a</size>", 0}, {"<size=100000>a</size>", 4096},
                 {"<quad size=-3>", 0},    {"<quad size=9999>", 4096}};
    for (const auto& c : cases)
    {
        const dynamic_array<TextFormatChange> changes = Parse(c.text);
        ASSERT_FALSE(changes.empty()) << c.text;
        EXPECT_EQ(changes[0].size, c.size) << c.text;
    }
}

TEST(RichTextTest, TagValuesStopAtTheClosingBracket)
{
    const std::u16string text = U("<material=3>");
    // Index 9 is the '=' itself. The reader takes the "3" at 10 and stops on the '>' at 11 without
    // passing it.
    int position = 9;
    EXPECT_EQ(ParseTagValue(text.data(), static_cast<int>(text.size()), position, false), "3");
    EXPECT_EQ(position, 11);
    position = 0;
    // Preset to true so that the false below proves it was written. The name ends at 9, exactly
    // where the value reader starts.
    bool closing = true;
    EXPECT_EQ(ParseTagName(text.data(), static_cast<int>(text.size()), position, closing), kTagMaterial);
    EXPECT_FALSE(closing);
    EXPECT_EQ(position, 9);
}
