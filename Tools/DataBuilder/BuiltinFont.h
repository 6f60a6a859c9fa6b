#pragma once

class Font;
class Texture2D;

// The built-in "Arial.ttf" font: a dynamic font over the free sans face of Debian's DejaVu
// package, at size 16, with the empty alpha texture it renders its glyphs into.
struct BuiltinFontAssets
{
    Font* font = nullptr;
    Texture2D* texture = nullptr;
};

// The two new objects; both null, with an error logged, when the face cannot be read.
BuiltinFontAssets MakeBuiltinFont(const char* name);

inline constexpr const char* kBuiltinFontFacePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
