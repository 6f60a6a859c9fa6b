#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

// The markup of rich text: tags that change boldness, italics, colour, size and material for a
// span of characters, or insert an image quad. The tags stay in the text; each becomes one
// format-change record that tells where it starts and how many characters the layout skips.

// Kind bits of a format change.
enum TextFormatKind
{
    kFormatBold = 1,
    kFormatItalic = 2,
    kFormatColor = 4,
    kFormatSize = 8,
    kFormatMaterial = 16,
    kFormatImage = 32,
    kFormatClosing = 0x8000
};

// One tag of a text.
struct TextFormatChange
{
    int startPosition = 0;  // index of the tag's '<'
    int skipLength = 0;     // characters of the tag, '<' to '>' inclusive; 0 for a quad's closing record
    ColorRGBA32 color{255, 255, 255, 255};
    int size = 0;
    int material = 0;
    Rectf imageRect{0.0F, 0.0F, 1.0F, 1.0F};
    int kind = 0;  // TextFormatKind bits

    bool IsClosing() const { return (kind & kFormatClosing) != 0; }
};

// Tag and attribute names in the order they are tried.
enum TextTagName
{
    kTagBold = 0,
    kTagItalic,
    kTagColor,
    kTagSize,
    kTagMaterial,
    kTagQuad,
    kTagX,
    kTagY,
    kTagWidth,
    kTagHeight,
    kTagNone = -1
};

// Every tag of the text; none for plain text or for markup that does not nest.
void ParseRichText(const char16_t* text, int length, dynamic_array<TextFormatChange>& changes);

// The tag at position (its '<'), or kTagNone. On a match position moves to the character after
// the name and closing tells whether the tag began with "</".
int ParseTagName(const char16_t* text, int length, int& position, bool& closing);
// The value after the '=' at position, up to '>' (or a space with stopAtSpace); position ends on
// the stopping character. Matching quotes around a value of more than two characters are removed.
TempString ParseTagValue(const char16_t* text, int length, int& position, bool stopAtSpace);
// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or one of the colour names; white otherwise.
ColorRGBA32 ParseColour(const char* value);
