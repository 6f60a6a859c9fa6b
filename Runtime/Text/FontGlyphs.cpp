#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Text/Font.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Text/FontFaceSize.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

// The dynamic font's faces and the rendering of one glyph into 8-bit coverage.

namespace
{
void GatherFallbackFaces(const Font::FallbackFonts& fonts, FontFaceMapList& faces)
{
    for (const PPtr<Font>& reference : fonts)
    {
        if (Font* const font = reference)
            faces.push_back(&font->GetFaceMap());
    }
}
}

void Font::LoadFaceFromMemory()
{
    if (m_FontData.empty())
        return;
    FT_Face face = OpenFontFace(reinterpret_cast<const uint8_t*>(m_FontData.data()), m_FontData.size());
    if (face == nullptr)
    {
        ErrorStringWithID(FormatString("Failed to load font from memory: the font '%s'%s holds %d bytes of font data that are no face "
                                       "the font library reads.",
                                       GetName(), InFileOfObject(GetInstanceID()).c_str(), static_cast<int>(m_FontData.size()))
                              .c_str(),
                          GetInstanceID());
        return;
    }
    const FontString family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    if (m_FontNames.empty() || m_FontNames.front() != family)
        m_FontNames.insert(m_FontNames.begin(), family);
    const int bits = GetFaceStyleBits(face);
    m_FaceMap.Insert(FontFaceKey{family, bits}, face);
    // A styled embedded face also answers requests for the regular style of its family.
    if (bits != 0)
        m_FaceMap.Insert(FontFaceKey{family, 0}, OpenFontFace(reinterpret_cast<const uint8_t*>(m_FontData.data()), m_FontData.size()));
}

FT_FaceRec_* Font::SearchGlyphFace(uint32_t character, FontStyle style, uint32_t& glyph)
{
    FontFaceMapList fallbacks;
    GatherFallbackFaces(m_FallbackFonts, fallbacks);
    FT_Face face = GetFaceForCharacter(m_FaceMap, m_FontNames, fallbacks, style, character, &glyph);
    if (face == nullptr)
    {
        Font* const builtin = GetBuiltinFont();
        if (builtin != nullptr && builtin != this)
        {
            FontFaceMapList builtinFallbacks;
            GatherFallbackFaces(builtin->m_FallbackFonts, builtinFallbacks);
            face = GetFaceForCharacter(builtin->m_FaceMap, m_FontNames, builtinFallbacks, style, character, &glyph);
            // The built-in font's own family need not be among this font's names.
            if (face == nullptr)
                face = GetFaceForCharacter(builtin->m_FaceMap, builtin->m_FontNames, builtinFallbacks, style, character,
                                           &glyph);
        }
    }
    return face;
}

const uint8_t* Font::RenderGlyph(int code, int size, FontStyle style, RenderedGlyph& rendered)
{
    rendered = RenderedGlyph{};
    if (size == 0)
        size = m_FontSize;

    const uint32_t character = static_cast<uint32_t>(code);
    // The search's first answer, the font's own face of its first name, is tried here; the rest
    // of the search lies out of the way of the glyphs that take this answer.
    FT_Face face = nullptr;
    uint32_t glyph = 0;
    if (m_FontNames.empty() || !m_FaceMap.Find(m_FontNames.front(), style, face) || face == nullptr ||
        (glyph = FT_Get_Char_Index(face, character)) == 0)
        face = SearchGlyphFace(character, style, glyph);
    if (face == nullptr)
        return nullptr;

    if (!SetFaceStyleAndSize(face, style, size))
        return nullptr;

    const int32_t flags = GetFreeTypeLoadFlags(GetFontRenderingMode());
    if (FT_Load_Glyph(face, glyph, flags) != 0)
        return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, static_cast<FT_Render_Mode>((flags >> 16) & 15)) != 0)
        return nullptr;

    const FT_Bitmap& bitmap = slot->bitmap;
    const uint8_t* bytes = bitmap.buffer;
    rendered.pitch = bitmap.pitch;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        bytes = ConvertTo8BitCoverage(bitmap, rendered.pitch);
    rendered.width = static_cast<int>(bitmap.width);
    rendered.height = static_cast<int>(bitmap.rows);
    rendered.vert = Rectf(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top) - m_Ascent,
                          static_cast<float>(rendered.width), -static_cast<float>(rendered.height));
    // The advance in 26.6 fixed point rounded to whole pixels, halves up: the floor of x / 64 + 1/2,
    // an integer that converts to the same float as the double it equals.
    rendered.advance = static_cast<float>((slot->advance.x + 32) >> 6);
    if (rendered.width * rendered.height == 0 || bytes == nullptr || rendered.pitch < rendered.width)
        return nullptr;
    return bytes;
}
