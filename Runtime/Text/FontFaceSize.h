#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "Runtime/Text/TextEnums.h"

// The transform and nominal size of a FreeType face, set for a glyph's style and size. Included
// by the sources that call FreeType only: the check runs inline glyph after glyph, and a face is
// changed out of line.

// A face's client field holds what was last set through here, a face being opened with neither:
// the size in its low 32 bits, and above them this tag, one more than the transform's synthetic
// styles (1 a quarter wider for bold, 2 slanted by a quarter for italic, each where the face
// itself lacks the style).
inline uint64_t FaceTransformTag(const FT_FaceRec_* face, FontStyle style)
{
    const bool wider = (style & kFontStyleBold) != 0 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    const bool slanted = (style & kFontStyleItalic) != 0 && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    return (uint64_t{wider} | uint64_t{slanted} << 1) + 1;
}

// Sets what differs of the transform and size; false when FreeType refuses the size.
bool ChangeFaceStyleAndSize(FT_FaceRec_* face, FontStyle style, int points);

// Sets the face's transform for the style and its nominal size, in points at 72 dots an inch;
// each unless it was the last one set through here. False when FreeType refuses the size.
inline bool SetFaceStyleAndSize(FT_FaceRec_* face, FontStyle style, int points)
{
    static_assert(sizeof(uintptr_t) >= sizeof(uint64_t), "the face's client field holds 64 bits");
    const uint64_t set = FaceTransformTag(face, style) << 32 | static_cast<uint32_t>(points);
    if (points != 0 && reinterpret_cast<uintptr_t>(face->generic.data) == set)
        return true;
    return ChangeFaceStyleAndSize(face, style, points);
}
