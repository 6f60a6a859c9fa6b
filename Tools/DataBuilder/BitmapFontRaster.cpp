/*
 * Draws each character code of a range with FreeType, keeps a copy of its coverage, packs the
 * sizes into one page and copies the coverage into place. Glyphs, bitmaps and rectangles share one
 * index from the first loop through the packing to the last loop. Positions exist only after
 * packing, so the page is sized and filled in a second pass.
 */
#include "Tools/DataBuilder/BitmapFontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Tools/DataBuilder/AtlasPacking.h"

namespace
{
constexpr int kGlyphGap = 2;
constexpr int kMaxPageSide = 2048;

// The library and face, released together.
struct FaceHandle
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FaceHandle()
    {
        // The face goes first, as FT_Done_FreeType also frees the faces of its library.
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};
}

bool RasteriseBitmapFont(const char* facePath, int pixelSize, int firstCode, int lastCode, BitmapFontPage& page,
                         std::string& fault)
{
    FaceHandle handle;
    // Each call needs the one before it, and the first failure stops the chain; the handle then
    // releases whatever was opened.
    if (FT_Init_FreeType(&handle.library) != 0 || FT_New_Face(handle.library, facePath, 0, &handle.face) != 0 ||
        FT_Set_Pixel_Sizes(handle.face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
    {
        fault = std::string("the font face ") + facePath + " cannot be read at that size";
        return false;
    }
    FT_Face face = handle.face;
    page = BitmapFontPage{};
    // FreeType gives these in 1/64 pixel: 1152 becomes 18.0.
    page.ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    page.lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    std::vector<std::vector<uint8_t>> bitmaps;
    std::vector<AtlasPackedRect> rects;
    for (int code = firstCode; code <= lastCode; ++code)
    {
        BitmapFontGlyph& glyph = page.glyphs.emplace_back();
        glyph.code = code;
        std::vector<uint8_t>& bitmap = bitmaps.emplace_back();
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0)
        {
            // A code that fails to load keeps an empty rectangle, so that later indices still
            // match.
            rects.push_back(AtlasPackedRect{0, 0});
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = static_cast<int>(slot->bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        // Top row first, as FreeType draws it.
        for (int row = 0; row < glyph.height; ++row)
        {
            // The next load overwrites the slot, hence the copy. The pitch may exceed the width,
            // and that padding is dropped.
            const uint8_t* source = slot->bitmap.buffer + static_cast<ptrdiff_t>(row) * slot->bitmap.pitch;
            bitmap.insert(bitmap.end(), source, source + glyph.width);
        }
        rects.push_back(AtlasPackedRect{glyph.width, glyph.height});
    }
    const AtlasPackedPage packed = PackAtlasPage(rects, kGlyphGap, kMaxPageSide);
    if (packed.width == 0)
    {
        fault = "the glyphs do not fit a page";
        return false;
    }
    page.width = packed.width;
    page.height = packed.height;
    page.coverage.assign(static_cast<size_t>(page.width) * page.height, 0);
    for (size_t i = 0; i < page.glyphs.size(); ++i)
    {
        BitmapFontGlyph& glyph = page.glyphs[i];
        glyph.x = packed.rects[i].x;
        glyph.y = packed.rects[i].y;
        for (int row = 0; row < glyph.height; ++row)
        {
            // The page's row 0 is its bottom, so rows are flipped: with y 2 and height 10, bitmap
            // row 0 goes to page row 11 and row 9 to page row 2.
            uint8_t* target = page.coverage.data() + static_cast<size_t>(glyph.y + glyph.height - 1 - row) * page.width + glyph.x;
            std::copy_n(bitmaps[i].data() + static_cast<size_t>(row) * glyph.width, glyph.width, target);
        }
    }
    return true;
}
