/*
 * Checks a font without drawing with it: lookups of widths, quads and kerning, the repairs made
 * after a load, and the stored byte form with its type tree. Each test fills a new font through
 * setters or from a hand-built byte stream, calls AwakeAfterLoad where the load step matters, and
 * then reads the getters. Warnings count as results, so a LogCapture has to exist before the call
 * that may log. The byte streams must follow the same field order that the type tree test spells
 * out, since reading depends on it alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "LogCapture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/TypeTrees/BuildTypeTree.h"
#include "Runtime/Serialize/TypeTrees/TypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture2D.h"
#include "Support/SerializeRoundTrip.h"
#include "Support/TypeTreeAssertions.h"
#include "TextTestSupport.h"

namespace
{
// One constant serves both the check that the message is absent and the check that it is present,
// so a wording that no longer matched could not slip through the absence check unnoticed.
constexpr const char* kSizeOverride = "Font size and style overrides are only supported for dynamic fonts.";

// The quads are fixed and have negative heights, so tests vary only the key and the width. All
// four numbers of a quad differ, which would expose swapped fields.
CharacterInfo Record(uint32_t index, float width, int size = 0, int style = 0)
{
    CharacterInfo info;
    info.index = index;
    info.width = width;
    info.size = size;
    info.style = style;
    info.vert = Rectf(1.0F, 2.0F, 3.0F, -4.0F);
    info.uv = Rectf(0.25F, 0.5F, 0.125F, -0.25F);
    return info;
}

// gtest builds a new fixture for each test, so every test starts with its own `objects` helper.
class FontTest : public testing::Test
{
protected:
    TextTest::Objects objects;
};

// Searches direct children only and returns the first match, or null when the name is absent. The
// pointer leads into the tree's own child list, so it holds only while that tree lives unchanged.
const TypeTree* Child(const TypeTree& node, const char* name)
{
    for (const TypeTree& child : node.m_Children)
    {
        if (child.m_Name == name)
            return &child;
    }
    return nullptr;
}
}

TEST_F(FontTest, LookupsConvertTheCodeToATableIndex)
{
    // The start offset is subtracted before the lookup: 'A' is 65, and 65 - 32 = 33 hits the
    // record, while 'B' gives 34 and finds nothing.
    Font& offset = objects.NewFont();
    offset.SetAsciiStartOffset(32);
    offset.SetCharacterRects({Record(33, 7.0F)});
    EXPECT_EQ(offset.GetCharacterWidth('A'), 7.0F);
    EXPECT_TRUE(offset.HasCharacter('A'));
    EXPECT_FALSE(offset.HasCharacter('B'));

    Font& upper = objects.NewFont();
    upper.SetConvertCase(Font::kUpperCase);
    upper.SetCharacterRects({Record('A', 5.0F)});
    EXPECT_EQ(upper.GetCharacterWidth('a'), 5.0F);
    // The index is narrowed to a signed byte: 0x1C1 loses its high part, leaving 0xC1, which comes
    // back as -63 rather than 193.
    EXPECT_EQ(upper.ConvertToCharacterIndex(0x1C1), static_cast<int8_t>(0xC1));

    Font& lower = objects.NewFont();
    lower.SetConvertCase(Font::kLowerCase);
    // The multiplier scales the advance as well: 'Q' is lowered to 'q', whose stored 3 becomes 3 *
    // 2 = 6.
    lower.SetKerningMultiplier(2.0F);
    lower.SetCharacterRects({Record('q', 3.0F)});
    EXPECT_EQ(lower.GetCharacterWidth('Q'), 6.0F);
}

TEST_F(FontTest, RecordsAreIndexedByPositionAndTheFirstOfAKeyWins)
{
    Font& font = objects.NewFont();
    // An index of -1, stored as the largest unsigned value, means "use my position in the list",
    // so the first two records answer for codes 0 and 1. The others keep their explicit keys, and
    // for both 'x' and 300 the earlier of two records wins.
    font.SetCharacterRects({Record(static_cast<uint32_t>(-1), 1.0F), Record(static_cast<uint32_t>(-1), 2.0F),
                            Record('x', 4.0F), Record('x', 9.0F), Record(300, 5.0F), Record(300, 8.0F)});
    EXPECT_EQ(font.GetCharacterWidth(0), 1.0F);
    EXPECT_EQ(font.GetCharacterWidth(1), 2.0F);
    EXPECT_EQ(font.GetCharacterWidth('x'), 4.0F);
    EXPECT_EQ(font.GetCharacterWidth(300), 5.0F);
    EXPECT_EQ(font.GetCharacterWidth('y'), 0.0F);
    Rectf vert, uv;
    // Starts as true so that the false expected below proves the call writes its outputs even when
    // the character is missing.
    bool flipped = true;
    font.GetCharacterRenderInfo('y', 0, kFontStyleNormal, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf(0.0F, 0.0F, 0.0F, 0.0F));
    EXPECT_FALSE(flipped);
}

TEST_F(FontTest, RecordsBeyondTheAsciiSlotsAreFoundInAnyOrderTheyCame)
{
    Font& font = objects.NewFont();
    // The keys are deliberately unsorted and start at 256, the first code past a single byte. A
    // search that assumed sorted input would miss some of them. The duplicate 700 must still give
    // the earlier record's 3, and 800, which lies between two present keys, must give 0.
    font.SetCharacterRects({Record(900, 1.0F), Record(300, 2.0F), Record(700, 3.0F), Record(1200, 4.0F),
                            Record(256, 5.0F), Record(700, 6.0F)});
    EXPECT_EQ(font.GetCharacterWidth(256), 5.0F);
    EXPECT_EQ(font.GetCharacterWidth(300), 2.0F);
    EXPECT_EQ(font.GetCharacterWidth(700), 3.0F);
    EXPECT_EQ(font.GetCharacterWidth(900), 1.0F);
    EXPECT_EQ(font.GetCharacterWidth(1200), 4.0F);
    EXPECT_EQ(font.GetCharacterWidth(800), 0.0F);
}

TEST_F(FontTest, ABitmapFontRefusesSizeAndStyleButAcceptsItsOwnSize)
{
    Font& font = objects.NewFont();
    font.SetFontSize(12);
    font.SetCharacterRects({Record('a', 6.0F)});
    {
        // This capture lives in its own block, so the silence check covers just the two accepted
        // requests: the font's own size 12, and 0, which stands for that same size.
        LogCapture log;
        EXPECT_EQ(font.GetCharacterWidth('a', 12, kFontStyleNormal), 6.0F);
        EXPECT_EQ(font.GetCharacterWidth('a', 0, kFontStyleNormal), 6.0F);
        EXPECT_FALSE(log.Contains(kSizeOverride));
    }
    LogCapture log;
    // Both the size and the style differ from what the font has. The request is reported but not
    // failed: the caller still gets the stored width 6, unscaled.
    EXPECT_EQ(font.GetCharacterWidth('a', 20, kFontStyleBold), 6.0F);
    EXPECT_TRUE(log.Contains(kSizeOverride));
    font.SetFontNames({"Other"});
    EXPECT_TRUE(log.Contains("Font.names can only be set for dynamic fonts."));
    EXPECT_TRUE(font.GetFontNames().empty());
}

TEST_F(FontTest, LineSpacingScalesWithTheRequestedSize)
{
    Font& font = objects.NewFont();
    font.SetLineSpacingValue(15.0F);
    // With no font size set there is nothing to scale by, so the stored 15 is returned as it is.
    // Once the size is 10, a request for 20 gives 15 * 20 / 10 = 30, and a request for 0 falls
    // back to the stored value.
    EXPECT_EQ(font.GetLineSpacing(20), 15.0F);
    font.SetFontSize(10);
    EXPECT_EQ(font.GetLineSpacing(20), 30.0F);
    EXPECT_EQ(font.GetLineSpacing(0), 15.0F);
}

TEST_F(FontTest, KerningPairsAreFoundByTheirFullCodes)
{
    Font& font = objects.NewFont();
    float offset = 0.0F;
    EXPECT_FALSE(font.GetKerning('A', 'V', offset));
    // The keys are chosen to collide if codes were cut to a byte: 0x141 and 0x241 both end in
    // 0x41, which is 'A', and 0x1EF ends in 0xEF. Distinct results for 'A' and 0x141, and misses
    // for 0x241 and 0xEF, show that all 16 bits are compared.
    font.SetKerningValues({{{'A', 'V'}, -2.0F}, {{0x141, 'V'}, 5.0F}, {{'T', 0x1EF}, 1.0F}});
    ASSERT_TRUE(font.GetKerning('A', 'V', offset));
    EXPECT_EQ(offset, -2.0F);
    ASSERT_TRUE(font.GetKerning(0x141, 'V', offset));
    EXPECT_EQ(offset, 5.0F);
    EXPECT_FALSE(font.GetKerning('T', 0xEF, offset));
    EXPECT_FALSE(font.GetKerning(0x241, 'V', offset));
}

// Damaged data at the load: a case conversion none of the four is replaced with a warning, and a
// static font left without characters or a texture says it draws nothing; fonts made in code say
// nothing.
TEST_F(FontTest, StoredFieldsTheFontCannotDrawWithAreReportedAtTheLoad)
{
    Font& font = objects.NewFont();
    font.SetName("Broken");
    font.SetConvertCase(7);
    {
        // The silent call has to come first. It leaves the stored 7 in place, whereas the disk
        // load replaces it with 0 and would leave nothing to report afterwards.
        LogCapture quiet;
        font.AwakeAfterLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(quiet.Text(), "");
    }
    LogCapture log;
    font.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(log.Count("The Font of 'Broken' stores 7 in the field m_ConvertCase; 0 is used instead."), 1) << log.Text();
    EXPECT_EQ(log.Count("The font 'Broken' has neither characters nor a texture; it draws no text."), 1) << log.Text();
    // The replacement value 0 is a static font, so the invalid 7 must not end up selecting the
    // dynamic path.
    EXPECT_FALSE(font.IsDynamic());
}

TEST_F(FontTest, ADynamicFontWithoutNamesUsesArialAndSaysSoOncePerLoad)
{
    Font& font = objects.NewFont();
    font.SetConvertCase(Font::kDynamicFont);
    font.SetTexture(&objects.NewTexture());
    LogCapture log;
    // The first call warns and stores "Arial" as the font's name. The second call then finds a
    // name, so the total count stays at 1.
    font.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(log.Count("Font does not contain font names!"), 1);
    ASSERT_EQ(font.GetFontNames().size(), 1u);
    EXPECT_EQ(font.GetFontNames()[0], "Arial");
    font.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(log.Count("Font does not contain font names!"), 1);
    // A dynamic font answers from the font face instead of stored records, yet a line break still
    // does not count as a character.
    EXPECT_TRUE(font.HasCharacter(' '));
    EXPECT_FALSE(font.HasCharacter('\n'));
}

TEST_F(FontTest, OldAssetsWithANegativePixelScaleAreConverted)
{
    Font& font = objects.NewFont();
    Texture2D& texture = objects.NewTexture();
    // Width and height differ on purpose: 25.6 / 256 gives the expected 0.1, while dividing by the
    // height 64 would give 0.4.
    ASSERT_TRUE(texture.AllocateImage(256, 64, kTexFormatAlpha8, 0, 1));
    font.SetTexture(&texture);
    font.SetPixelScale(-25.6F);
    font.SetLineSpacingValue(2.0F);
    font.SetCharacterRects({Record('a', 1.0F)});
    font.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FLOAT_EQ(font.GetPixelScale(), 0.1F);
    // Stored lengths are divided by the new scale, so a spacing of 2 becomes 2 / 0.1 = 20 and an
    // advance of 1 becomes 10.
    EXPECT_FLOAT_EQ(font.GetLineSpacingValue(), 20.0F);
    ASSERT_EQ(font.GetCharacterRects().size(), 1u);
    const CharacterInfo& info = font.GetCharacterRects()[0];
    EXPECT_FLOAT_EQ(info.width, 10.0F);
    // The quad is not scaled from its stored sides: 3 and -4 would have become 30 and -40, but
    // both sides end up 10 long with the height still negative.
    EXPECT_FLOAT_EQ(info.vert.width, 10.0F);
    EXPECT_FLOAT_EQ(info.vert.height, -10.0F);
    // The lookup must return the converted advance too, not one remembered from before the load.
    EXPECT_FLOAT_EQ(font.GetCharacterWidth('a'), 10.0F);

    Font& bare = objects.NewFont();
    // With neither a texture nor a material there is no width to divide by, so the scale falls
    // back to 1 instead of 3.
    bare.SetPixelScale(-3.0F);
    bare.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_EQ(bare.GetPixelScale(), 1.0F);

    // Without a texture of its own the font measures the main texture of its material.
    Font& byMaterial = objects.NewFont();
    Texture2D& mainTexture = objects.NewTexture();
    ASSERT_TRUE(mainTexture.AllocateImage(128, 64, kTexFormatAlpha8, 0, 1));
    Tamso::Material& material = objects.NewMaterial();
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    material.GetSavedProperties().m_TexEnvs[mainTex].m_Texture = PPtr<Texture>(&mainTexture);
    byMaterial.SetMaterial(&material);
    // The same stored scale over a 128 texel wide texture gives 25.6 / 128 = 0.2, twice the
    // earlier result, which shows whose width was used.
    byMaterial.SetPixelScale(-25.6F);
    byMaterial.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FLOAT_EQ(byMaterial.GetPixelScale(), 0.2F);
}

TEST_F(FontTest, TheStoredFormKeepsTheFieldOrderAndAlignment)
{
    ByteWriter bytes;
    bytes.String("f").Int(32).Float(1.5F).Float(14.0F).Int(2).Int(1).Int(0);
    bytes.Int(0).Int(0);  // m_DefaultMaterial
    // The number of character records comes first. Each record is then an index, the uv rectangle,
    // the vert rectangle, the width and a one-byte flag, padded to four bytes.
    bytes.Int(2);
    bytes.UInt(33).Float(0.25F).Float(0.5F).Float(0.125F).Float(-0.25F).Float(1).Float(2).Float(3).Float(-4);
    bytes.Float(7.0F).Bool(true).Align();
    bytes.UInt(65).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(3.0F).Bool(false).Align();
    bytes.Int(0).Int(0);  // m_Texture
    // One kerning entry whose key is two 16-bit codes, low byte first: 0x41 0x01 reads as 0x141.
    // The two codes fill four bytes, so the float follows without padding.
    bytes.Int(1).Byte(0x41).Byte(0x01).Byte('V').Byte(0).Float(-1.5F);
    bytes.Float(0.2F).Align();
    // Three bytes of font data leave the stream off a four-byte boundary, and the Align adds the
    // one byte that the following float needs.
    bytes.Int(3).Byte('a').Byte('b').Byte('c').Align();
    bytes.Float(12.75F).Float(9.0F).UInt(2);
    bytes.Int(1).String("Sans");
    bytes.Int(0).Align();
    bytes.Int(2);
    const std::vector<uint8_t> stored = bytes.Bytes();

    Font& font = objects.NewFont();
    // The count returned must equal the stream's length; a skipped field or a missed alignment
    // would make the two differ.
    EXPECT_EQ(ReadObject(font, stored), stored.size());
    EXPECT_EQ(font.GetAsciiStartOffset(), 32);
    EXPECT_EQ(font.GetKerningMultiplier(), 1.5F);
    EXPECT_EQ(font.GetCharacterSpacing(), 2);
    ASSERT_EQ(font.GetCharacterRects().size(), 2u);
    EXPECT_TRUE(font.GetCharacterRects()[0].flipped);
    EXPECT_EQ(font.GetCharacterRects()[0].uv, Rectf(0.25F, 0.5F, 0.125F, -0.25F));
    EXPECT_EQ(font.GetKerningValues().at(Font::KerningPair(0x141, 'V')), -1.5F);
    EXPECT_EQ(font.GetFontData().size(), 3u);
    // The size is stored as a float but held as an int, so 12.75 is cut to 12, not rounded to 13.
    EXPECT_EQ(font.GetFontSize(), 12);
    EXPECT_EQ(font.GetAscent(), 9.0F);
    EXPECT_EQ(font.GetDefaultStyle(), 2u);
    ASSERT_EQ(font.GetFontNames().size(), 1u);
    EXPECT_EQ(font.GetFontNames()[0], "Sans");
    EXPECT_EQ(font.GetFontRenderingMode(), kFontRenderingHintedMonochrome);

    // Writing must reproduce the input except for the size, which now goes out as 12.0. The 28
    // later bytes are ascent 4, style 4, name count 4, "Sans" with its length 8, fallback count 4
    // and rendering mode 4.
    std::vector<uint8_t> expected = stored;
    const float written = 12.0F;
    const size_t sizeOffset = stored.size() - 32;  // m_FontSize, then 28 bytes of later fields
    std::memcpy(expected.data() + sizeOffset, &written, 4);
    EXPECT_EQ(WriteObject(font), expected);
}

TEST_F(FontTest, ADynamicFontSkipsItsStoredCharactersAndWritesNone)
{
    ByteWriter bytes;
    // The final -2 lands in m_ConvertCase and makes the font dynamic. It precedes the character
    // records, so the reader already knows the kind of font when it reaches them.
    bytes.String("d").Int(0).Float(1.0F).Float(1.0F).Int(1).Int(0).Int(-2);
    bytes.Int(0).Int(0);
    bytes.Int(1).UInt(65).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(3.0F).Bool(false).Align();
    bytes.Int(0).Int(0).Int(0).Float(0.1F).Align().Int(0).Align();
    bytes.Float(16.0F).Float(0.0F).UInt(0).Int(1).String("Arial").Int(0).Align().Int(0);
    const std::vector<uint8_t> stored = bytes.Bytes();
    Font& font = objects.NewFont();
    // The record is dropped but its bytes must still be consumed, or every later field would be
    // read from the wrong place.
    EXPECT_EQ(ReadObject(font, stored), stored.size());
    EXPECT_TRUE(font.GetCharacterRects().empty());
    const std::vector<uint8_t> written = WriteObject(font);
    // The 44 missing bytes are the one record: index 4, two rectangles of 16, width 4, and the
    // flag padded to 4. Its count is still written.
    EXPECT_EQ(written.size(), stored.size() - 44);
}

TEST_F(FontTest, TheTypeTreeNamesItsTypesAndFlags)
{
    Font& font = objects.NewFont();
    TypeTree tree;
    BuildObjectTypeTree(font, tree);
    EXPECT_STREQ(tree.m_Type.c_str(), "Font");
    // The comparison is of an ordered list, so moving a field fails here even when every name is
    // still present.
    EXPECT_EQ(ChildNames(tree),
              (std::vector<std::string>{"m_Name", "m_AsciiStartOffset", "m_Kerning", "m_LineSpacing", "m_CharacterSpacing",
                                        "m_CharacterPadding", "m_ConvertCase", "m_DefaultMaterial", "m_CharacterRects",
                                        "m_Texture", "m_KerningValues", "m_PixelScale", "m_FontData", "m_FontSize",
                                        "m_Ascent", "m_DefaultStyle", "m_FontNames", "m_FallbackFonts",
                                        "m_FontRenderingMode"}));
    // The declared type is the stored one, which may differ from the type in memory: m_FontSize is
    // a float here although GetFontSize returns whole numbers.
    EXPECT_TRUE(HasTypes(tree, {{"m_AsciiStartOffset", "int"},
                                {"m_Kerning", "float"},
                                {"m_DefaultMaterial", "PPtr<Material>"},
                                {"m_CharacterRects", "vector"},
                                {"m_CharacterRects.Array.data", "CharacterInfo"},
                                {"m_CharacterRects.Array.data.index", "unsigned int"},
                                {"m_CharacterRects.Array.data.uv", "Rectf"},
                                {"m_CharacterRects.Array.data.vert", "Rectf"},
                                {"m_CharacterRects.Array.data.width", "float"},
                                {"m_CharacterRects.Array.data.flipped", "bool"},
                                {"m_Texture", "PPtr<Texture>"},
                                {"m_KerningValues", "map"},
                                {"m_KerningValues.Array.data", "pair"},
                                {"m_KerningValues.Array.data.first", "pair"},
                                {"m_KerningValues.Array.data.first.first", "UInt16"},
                                {"m_KerningValues.Array.data.first.second", "UInt16"},
                                {"m_KerningValues.Array.data.second", "float"},
                                {"m_FontData.Array.data", "char"},
                                {"m_FontSize", "float"},
                                {"m_DefaultStyle", "unsigned int"},
                                {"m_FallbackFonts.Array.data", "PPtr<Font>"}}));
    const char* flagged[] = {"m_Texture", "m_KerningValues", "m_PixelScale", "m_FontData", "m_FontSize",
                             "m_Ascent", "m_DefaultStyle", "m_FontNames", "m_FallbackFonts"};
    // The lowest flag bit must be set on each of these nodes. The ASSERT stops at a missing name
    // before the pointer is used, and m_Kerning afterwards shows that the bit is not simply set
    // everywhere.
    for (const char* name : flagged)
    {
        const TypeTree* const node = Child(tree, name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->m_MetaFlags & 1, 1u) << name;
    }
    EXPECT_EQ(Child(tree, "m_Kerning")->m_MetaFlags & 1, 0u);
}

// A stored size that no int holds (damaged data) reads as 0 with one warning naming the field,
// instead of an undefined conversion.
TEST_F(FontTest, AStoredSizeBeyondAnIntReadsAsZeroWithAWarning)
{
    ByteWriter bytes;
    bytes.String("f").Int(32).Float(1.5F).Float(14.0F).Int(2).Int(1).Int(0);
    bytes.Int(0).Int(0);
    bytes.Int(0);
    bytes.Int(0).Int(0);
    bytes.Int(0);
    bytes.Float(0.2F).Align();
    bytes.Int(0).Align();
    // Taken just before the size is appended, so it marks the four bytes that each case
    // overwrites. The 12.75 written next only holds the place.
    const size_t sizeOffset = bytes.Bytes().size();
    bytes.Float(12.75F).Float(9.0F).UInt(2);
    bytes.Int(0);
    bytes.Int(0).Align();
    bytes.Int(2);
    // One value is above the int range, one is below its minimum of -2147483648, and one is not a
    // number. The last, -7.5, is odd but representable, so it is accepted and cut to -7 without a
    // warning.
    for (const float stored : {3.10244e27F, -1e10F, std::numeric_limits<float>::quiet_NaN(), -7.5F})
    {
        std::vector<uint8_t> damaged = bytes.Bytes();
        std::memcpy(damaged.data() + sizeOffset, &stored, 4);
        Font& font = objects.NewFont();
        LogCapture capture;
        EXPECT_EQ(ReadObject(font, damaged), damaged.size()) << stored;
        // NaN compares unequal to everything, so it correctly counts as not fitting.
        const bool fits = stored == -7.5F;
        EXPECT_EQ(font.GetFontSize(), fits ? -7 : 0) << stored;
        EXPECT_EQ(capture.Count("in the field m_FontSize; 0 is used instead."), fits ? 0 : 1) << stored << ": " << capture.Text();
        // The field after the size still reads as 9, so a rejected value does not disturb the rest
        // of the stream.
        EXPECT_EQ(font.GetAscent(), 9.0F) << stored;
    }
}

