/*
 * Checks how a dynamic font finds its FreeType faces and turns characters into pixels. The fixture
 * empties the list of system font folders, so that a face can come only from a font's embedded
 * data, from a folder the test names or from the built-in font it installs. Faces are cached in a
 * map under family name and style, which several tests query directly. Others go through the
 * Render helper, which copies the pixels and measurements of a glyph for comparison.
 */
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include "LogCapture.h"
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Utilities/Seam.h"
#include "Support/BuiltinResourceFunction.h"
#include "TextTestSupport.h"

namespace
{
struct Glyph
{
    // One byte of coverage per pixel, row after row without padding, so the size is width times
    // height.
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    float advance = 0.0F;
    Rectf vert;
    // False when no pixels came back. The other fields are filled in even then, which is how a
    // space still reports its advance.
    bool rendered = false;
};

Glyph Render(Font& font, int code, int size, FontStyle style)
{
    Glyph glyph;
    Font::RenderedGlyph rendered;
    const uint8_t* bytes = font.RenderGlyph(code, size, style, rendered);
    glyph.width = rendered.width;
    glyph.height = rendered.height;
    glyph.vert = rendered.vert;
    glyph.advance = rendered.advance;
    const int pitch = rendered.pitch;
    glyph.rendered = bytes != nullptr;
    // Rows lie pitch bytes apart in the source, which may be more than the width, so only width
    // bytes of each are taken. Without pixels the loop doesn't run. Copying lets a test hold
    // several glyphs side by side.
    for (int row = 0; bytes != nullptr && row < glyph.height; ++row)
        glyph.pixels.insert(glyph.pixels.end(), bytes + row * pitch, bytes + row * pitch + glyph.width);
    return glyph;
}

Font* s_Builtin = nullptr;
// Ignores what is asked for and hands out whatever font the test has set, or null. It takes effect
// only once s_BuiltinLookup is installed through Seams::Set.
Object* BuiltinLookup(int, const char*)
{
    return s_Builtin;
}
BuiltinResourceFunction s_BuiltinLookup(&BuiltinLookup);

// The system fonts are the given folders (none by default) for the test's length, and the
// built-in font is whatever the test installs.
class FontFacesTest : public testing::Test
{
protected:
    // The member initialiser saves the folders before the body empties the list.
    FontFacesTest() : m_Folders(GetSystemFontFolders()) { SetSystemFontFolders({}); }
    // Puts the process-wide state back for the next test. This body runs before the members are
    // destroyed, so the lookup is gone before objects is.
    ~FontFacesTest() override
    {
        SetSystemFontFolders(m_Folders);
        Seams::Set<IBuiltinResources>(nullptr);
        s_Builtin = nullptr;
    }

    TextTest::Objects objects;

private:
    FontNameList m_Folders;
};
}

TEST_F(FontFacesTest, TheEmbeddedFaceIsOpenedUnderItsFamily)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 16);
    ASSERT_FALSE(font.GetFontNames().empty());
    EXPECT_EQ(font.GetFontNames()[0], "DejaVu Sans");
    FT_FaceRec_* face = nullptr;
    EXPECT_TRUE(font.GetFaceMap().Find(FontFaceKey{"DejaVu Sans", 0}, face));
    EXPECT_NE(face, nullptr);
    // Lookup is exact: asking for bold doesn't fall back to the regular face that is there.
    EXPECT_FALSE(font.GetFaceMap().Find(FontFaceKey{"DejaVu Sans", 1}, face));
}

TEST_F(FontFacesTest, ABoldOnlyEmbeddedFaceAlsoAnswersTheRegularStyle)
{
    Font& font = objects.NewDynamicFont(TextTest::kSansBoldPath, 16);
    FT_FaceRec_* bold = nullptr;
    FT_FaceRec_* regular = nullptr;
    ASSERT_TRUE(font.GetFaceMap().Find(FontFaceKey{"DejaVu Sans", kFontStyleBold}, bold));
    ASSERT_TRUE(font.GetFaceMap().Find(FontFaceKey{"DejaVu Sans", 0}, regular));
    ASSERT_NE(regular, nullptr);
    // The face found under the regular key is itself bold. The embedded data has no regular one,
    // so the bold face is stored under both keys.
    EXPECT_NE((regular->style_flags & FT_STYLE_FLAG_BOLD), 0);
    EXPECT_TRUE(Render(font, 'A', 0, kFontStyleNormal).rendered);
}

TEST_F(FontFacesTest, AFaceMapAnswersWithWhatIsStoredNow)
{
    FontFaceMap faces;
    // The same file is opened twice to get two distinct handles, so that a replaced entry can be
    // told from the old one.
    FT_FaceRec_* const first = OpenFontFace(TextTest::kSansPath, 0);
    FT_FaceRec_* const second = OpenFontFace(TextTest::kSansPath, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const FontFaceKey key{"DejaVu Sans", 0};
    FT_FaceRec_* found = nullptr;
    EXPECT_FALSE(faces.Find(key, found));
    faces.Insert(key, first);
    ASSERT_TRUE(faces.Find(key, found));
    EXPECT_EQ(found, first);
    EXPECT_FALSE(faces.Find(FontFaceKey{"DejaVu Sans", kFontStyleBold}, found));
    // The family has to match in full; a leading part of the name isn't enough.
    EXPECT_FALSE(faces.Find(FontFaceKey{"DejaVu", 0}, found));
    // A face stored over the one just found replaces it, and a cleared map has none.
    faces.Insert(key, second);
    ASSERT_TRUE(faces.Find(key, found));
    EXPECT_EQ(found, second);
    faces.Clear();
    EXPECT_FALSE(faces.Find(key, found));
}

TEST_F(FontFacesTest, BytesThatAreNoFontAreRefused)
{
    Font& font = objects.NewFont();
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontData(junk, sizeof(junk));
    font.SetFontNames({"Nothing"});
    // Starts capturing after the setup, so the messages below come from the load itself.
    LogCapture log;
    font.LoadFaceFromMemory();
    EXPECT_TRUE(log.Contains("Failed to load font from memory: the font '"));
    EXPECT_TRUE(log.Contains("holds 8 bytes of font data that are no face")) << log.Text();
    // A failed load leaves no entry behind, not even an empty one.
    EXPECT_TRUE(font.GetFaceMap().IsEmpty());
}

TEST_F(FontFacesTest, ANameWithABoldSuffixFallsBackToTheBareFamilyInBold)
{
    SetSystemFontFolders({"/usr/share/fonts/truetype/dejavu"});
    FontFaceMap faces;
    const FontFaceMapList none;
    // Asks for "DejaVu Sans Bold" in style 0. No family has that name, so the suffix is taken off
    // and turned into the bold style. The face is then cached as "DejaVu Sans" with style 1, not
    // under the name that was asked for.
    FT_FaceRec_* face = GetFaceForCharacter(faces, {"DejaVu Sans Bold"}, none, 0, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    EXPECT_NE((face->style_flags & FT_STYLE_FLAG_BOLD), 0);
    FT_FaceRec_* found = nullptr;
    EXPECT_TRUE(faces.Find(FontFaceKey{"DejaVu Sans", 1}, found));
    EXPECT_FALSE(faces.Find(FontFaceKey{"DejaVu Sans Bold", 0}, found));

    FT_FaceRec_* italic = FindFontFace(faces, FontFaceKey{"DejaVu Serif", kFontStyleItalic}, none);
    ASSERT_NE(italic, nullptr);
    EXPECT_NE((italic->style_flags & FT_STYLE_FLAG_ITALIC), 0);
}

TEST_F(FontFacesTest, SyntheticStylesStretchAndShearARegularFace)
{
    // With no system folders, only the regular face exists, so bold and italic have to be made
    // from it.
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 32);
    const Glyph regular = Render(font, 'H', 0, kFontStyleNormal);
    const Glyph bold = Render(font, 'H', 0, kFontStyleBold);
    const Glyph italic = Render(font, 'H', 0, kFontStyleItalic);
    ASSERT_TRUE(regular.rendered && bold.rendered && italic.rendered);
    // Bold is stretched to about 1.25 times the width while the height stays the same.
    EXPECT_NEAR(static_cast<float>(bold.width) / static_cast<float>(regular.width), 1.25F, 0.1F);
    EXPECT_EQ(bold.height, regular.height);
    // The shear adds at least a quarter of the height to the width, less two pixels for rounding.
    EXPECT_GE(italic.width, regular.width + regular.height / 4 - 2);
    // The quad's height is stored negative, with the size of the bitmap's height.
    EXPECT_EQ(regular.vert.height, -static_cast<float>(regular.height));
}

TEST_F(FontFacesTest, RenderingModesChooseTheHintingAndTheCoverage)
{
    // The numbers are FreeType's load flags: 2 is FT_LOAD_NO_HINTING, 0 is FT_LOAD_DEFAULT and
    // 0x20000 is FT_LOAD_TARGET_MONO.
    EXPECT_EQ(GetFreeTypeLoadFlags(kFontRenderingUnhinted), 2);
    EXPECT_EQ(GetFreeTypeLoadFlags(kFontRenderingHinted), 0);
    EXPECT_EQ(GetFreeTypeLoadFlags(kFontRenderingHintedMonochrome), 0x20000);
    EXPECT_EQ(GetFreeTypeLoadFlags(kFontRenderingSystemDefault), 2);
    {
        LogCapture log;
        // A value outside the enum logs an error and falls back to the unhinted flags.
        EXPECT_EQ(GetFreeTypeLoadFlags(static_cast<FontRenderingMode>(7)), 2);
        EXPECT_TRUE(log.Contains("Unknown font rendering mode."));
    }
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 24);
    const Glyph smooth = Render(font, 'O', 0, kFontStyleNormal);
    font.SetFontRenderingMode(kFontRenderingHintedMonochrome);
    const Glyph mono = Render(font, 'O', 0, kFontStyleNormal);
    ASSERT_TRUE(smooth.rendered && mono.rendered);
    // Smooth rendering must give partly covered pixels at the edges, while monochrome knows only 0
    // and 255. The last check makes sure that the monochrome glyph isn't simply blank.
    EXPECT_TRUE(std::any_of(smooth.pixels.begin(), smooth.pixels.end(), [](uint8_t v) { return v > 0 && v < 255; }));
    EXPECT_TRUE(std::all_of(mono.pixels.begin(), mono.pixels.end(), [](uint8_t v) { return v == 0 || v == 255; }));
    EXPECT_TRUE(std::any_of(mono.pixels.begin(), mono.pixels.end(), [](uint8_t v) { return v == 255; }));
}

TEST_F(FontFacesTest, TheAscentLowersTheQuadAndTheAdvanceIsRounded)
{
    // The last argument is the ascent, the upper bound for the quad's y below. A capital T at size
    // 20 is nearly as tall as that, so y ends up near 0, with two pixels of slack.
    Font& font = objects.NewDynamicFont(TextTest::kSansPath, 20, 15.0F);
    const Glyph glyph = Render(font, 'T', 0, kFontStyleNormal);
    ASSERT_TRUE(glyph.rendered);
    EXPECT_EQ(glyph.advance, std::floor(glyph.advance));
    EXPECT_GT(glyph.advance, 0.0F);
    EXPECT_LT(glyph.vert.y, 15.0F);
    EXPECT_GT(glyph.vert.y, -2.0F);
    const Glyph space = Render(font, ' ', 0, kFontStyleNormal);
    EXPECT_FALSE(space.rendered);
    EXPECT_GT(space.advance, 0.0F);
}

TEST_F(FontFacesTest, AMissingCharacterComesFromTheBuiltinFontElseNowhere)
{
    Font& font = objects.NewFont();
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontSize(16);
    font.SetFontNames({"Nowhere"});
    // With no folders and no built-in font, there is nowhere to take the letter from: no pixels
    // and no advance.
    EXPECT_FALSE(Render(font, 'A', 0, kFontStyleNormal).rendered);
    EXPECT_EQ(Render(font, 'A', 0, kFontStyleNormal).advance, 0.0F);

    s_Builtin = &objects.NewDynamicFont(TextTest::kSansPath, 16);
    Seams::Set<IBuiltinResources>(&s_BuiltinLookup);
    // The same font now succeeds, so the earlier miss wasn't remembered for good.
    const Glyph glyph = Render(font, 'A', 0, kFontStyleNormal);
    EXPECT_TRUE(glyph.rendered);
    EXPECT_GT(glyph.advance, 0.0F);
    // U+E000 is in Unicode's private use area, and the built-in font has no glyph for it either.
    EXPECT_FALSE(Render(font, 0xE000, 0, kFontStyleNormal).rendered);
}

TEST_F(FontFacesTest, TheTablesKeepTheirRows)
{
    int count = 0;
    const KnownFontFile* rows = GetKnownFontFiles(count);
    // The count comes back through the argument; the last row is therefore 116.
    ASSERT_EQ(count, 117);
    EXPECT_STREQ(rows[0].baseName, "AppleColorEmoji");
    EXPECT_STREQ(rows[116].family, "Avenir Next Condensed");
    EXPECT_EQ(rows[116].styleFlags, 2);
    const FontNameList& fallbacks = GetDefaultFallbackFontNames();
    ASSERT_EQ(fallbacks.size(), 11u);
    EXPECT_EQ(fallbacks.front(), "Arial");
    EXPECT_EQ(fallbacks.back(), "LastResort");
}
