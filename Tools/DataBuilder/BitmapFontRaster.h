#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The glyphs of a range of character codes of a font face drawn at one pixel size and packed
// into one page of coverage values, for the sprite kit's bitmap fonts. Sizes are in texels.
struct BitmapFontGlyph
{
    int code = 0;
    int width = 0;   // the drawn bitmap; 0 for a glyph that draws nothing
    int height = 0;
    int left = 0;    // from the pen to the bitmap's left edge
    int top = 0;     // from the baseline up to the bitmap's top edge
    float advance = 0.0f;
    int x = 0;       // the bitmap's lower-left texel on the page
    int y = 0;
};

struct BitmapFontPage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width × height, row 0 the page's bottom
    float ascender = 0.0f;          // from the line's top down to the baseline
    float lineHeight = 0.0f;
    std::vector<BitmapFontGlyph> glyphs;  // one a code, in code order
};

// False with a fault when the face cannot be read or sized or the glyphs do not fit a page.
bool RasteriseBitmapFont(const char* facePath, int pixelSize, int firstCode, int lastCode, BitmapFontPage& page,
                         std::string& fault);
