#pragma once

#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/UTF16String.h"

class Texture2D;
namespace Tamso
{
class Material;
}

namespace TextTest
{
// The bytes of a file, empty when it cannot be read.
std::vector<uint8_t> ReadFile(const char* path);
// The free TrueType faces the tests render with.
constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kSansBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

UTF16String Text(const std::u16string& units);

// Fonts and textures made for one test, destroyed with it.
class Objects
{
public:
    Objects() = default;
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;
    ~Objects();

    Font& NewFont();
    Texture2D& NewTexture();
    // A material without a shader.
    Tamso::Material& NewMaterial();
    // A dynamic font of the file's bytes with its own texture, awoken as after load.
    Font& NewDynamicFont(const char* path, int fontSize, float ascent = 0.0F);
    // A bitmap font whose ASCII letters are each advance pixels wide: their quads are
    // (0, 0, advance - 2, -lineHeight) and the line spacing is lineHeight.
    Font& NewBitmapFont(float advance, float lineHeight);

private:
    std::vector<Object*> m_Objects;
};
}
