/*
 * Makes the fonts, textures and materials that the text tests draw with. Objects produces them by
 * class ID, resets them and keeps them until its destructor deletes them newest first, so the
 * references it returns are valid as long as it lives.
 */
#include "TextTestSupport.h"

#include <fstream>
#include <iterator>

#include "LogCapture.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture2D.h"

namespace TextTest
{
// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

UTF16String Text(const std::u16string& units)
{
    return UTF16String(UTF16String::Borrow(units.data(), static_cast<int>(units.size())));
}

Objects::~Objects()
{
    for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        DestroyAndDeleteObject(*object);
}

Font& Objects::NewFont()
{
    Font* const font = static_cast<Font*>(Object::Produce(ClassID(Font), 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    m_Objects.push_back(font);
    return *font;
}

Texture2D& Objects::NewTexture()
{
    Texture2D* const texture =
        static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    m_Objects.push_back(texture);
    return *texture;
}

Tamso::Material& Objects::NewMaterial()
{
    Tamso::Material* const material =
        static_cast<Tamso::Material*>(Object::Produce(ClassID(Material), 0, kMemBaseObject, kCreateObjectDefault));
    material->Reset();
    m_Objects.push_back(material);
    return *material;
}

Font& Objects::NewDynamicFont(const char* path, int fontSize, float ascent)
{
    Font& font = NewFont();
    const std::vector<uint8_t> bytes = ReadFile(path);
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontData(bytes.data(), bytes.size());
    font.SetFontSize(fontSize);
    font.SetAscent(ascent);
    // The texture comes from the same owner, so it lives as long as the font. It is set before the
    // font awakes, like the data and size.
    font.SetTexture(&NewTexture());
    const LogCapture quiet;  // the font has no names of its own until its face is opened
    font.AwakeAfterLoad(kDefaultAwakeFromLoad);
    return font;
}

Font& Objects::NewBitmapFont(float advance, float lineHeight)
{
    Font& font = NewFont();
    Font::CharacterInfos rects;
    for (int code = 0; code < 128; ++code)
    {
        CharacterInfo info;
        info.index = static_cast<uint32_t>(code);
        const bool letter = (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
        // Characters other than letters and the space, tab and line break among them, get no width
        // and no quad.
        info.width = letter || code == ' ' ? advance : 0.0F;
        if (letter)
        {
            // The negative height makes the quad run downwards from y 0; an advance of 10 gives a
            // width of 8.
            info.vert = Rectf(0.0F, 0.0F, advance - 2.0F, -lineHeight);
            // Each code owns one of 128 columns: 'b' is 98, so its uv starts at 98 / 128.
            info.uv = Rectf(static_cast<float>(code) / 128.0F, 0.0F, 1.0F / 128.0F, 1.0F);
        }
        rects.push_back(info);
    }
    font.SetCharacterRects(rects);
    font.SetLineSpacingValue(lineHeight);
    return font;
}
}
