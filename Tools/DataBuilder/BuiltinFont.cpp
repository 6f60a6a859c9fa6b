/*
 * Builds a dynamic font from a face file on disk, together with the blank alpha texture it draws
 * into. The face is loaded here to measure ascent and line height and then dropped from the font's
 * map. On failure both pointers stay null; the texture is made only after the face has proved
 * usable.
 */
#include "Tools/DataBuilder/BuiltinFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>

#include "Runtime/Files/File.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kFontSize = 16;
constexpr int kTextureSize = 256;
}

BuiltinFontAssets MakeBuiltinFont(const char* name)
{
    BuiltinFontAssets assets;
    EngineString bytes;
    if (!ReadStringFromFile(&bytes, kBuiltinFontFacePath) || bytes.empty())
    {
        ErrorString(FormatString("Data builder: cannot read the font face %s", kBuiltinFontFacePath).c_str());
        return assets;
    }
    Font* const font = static_cast<Font*>(Object::Produce(ClassID(Font), 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->SetName(name);
    font->SetConvertCase(Font::kDynamicFont);
    font->SetFontSize(kFontSize);
    font->SetFontData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    font->SetFontNames({"Arial"});
    font->LoadFaceFromMemory();

    // Ascent and line height of the face at the font's size.
    FT_FaceRec_* face = nullptr;
    // At 72 dpi a point is a pixel, so 16 * 64 = 1024, in 1/64 points, sizes the face to 16
    // pixels.
    if (!font->GetFaceMap().Find(FontFaceKey{font->GetFontNames().front(), 0}, face) || face == nullptr ||
        FT_Set_Char_Size(face, 0, kFontSize * 64, 72, 72) != 0)
    {
        ErrorString(FormatString("Data builder: %s is no usable font face", kBuiltinFontFacePath).c_str());
        DestroyAndDeleteObject(font);
        return assets;
    }
    // Kept in whole pixels: a raw ascender of 950 is 14.84 and is stored as 15.
    font->SetAscent(std::round(static_cast<float>(face->size->metrics.ascender) / 64.0F));
    font->SetLineSpacingValue(std::round(static_cast<float>(face->size->metrics.height) / 64.0F));
    // The stored names are those the asset asks for; the face's family is added again on load.
    font->SetFontNames({"Arial"});
    // The face pointer came from this map, so the map is emptied only after the last use of the
    // face.
    font->GetFaceMap().Clear();

    Texture2D* const texture =
        static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetName(name);
    texture->AllocateImage(kTextureSize, kTextureSize, kTexFormatAlpha8, 0, 1);
    // Alpha8 takes one byte a texel, so this clears 65536 bytes.
    std::memset(texture->GetRawImageData(), 0, static_cast<size_t>(kTextureSize) * kTextureSize);
    font->SetTexture(texture);

    assets.font = font;
    assets.texture = texture;
    return assets;
}
