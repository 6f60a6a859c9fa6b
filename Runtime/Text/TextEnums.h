#pragma once

// The enums of a text's layout: where it sits, how its lines line up and its font style.

// Where a text sits in its rectangle. Stored in 16 bits.
enum TextAnchor : int
{
    kUpperLeft = 0,
    kUpperCenter,
    kUpperRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kLowerLeft,
    kLowerCenter,
    kLowerRight,
    kAnyAnchor = 9  // a lookup that accepts any anchor and alignment
};

// How the lines of a text line up with each other. Stored in 16 bits.
enum TextAlignment : int
{
    kAlignLeft = 0,
    kAlignCenter = 1,
    kAlignRight = 2,
    kAlignFromAnchor = 3
};

// A font's style; bold and italic are bits of it. Stored as int, so other numbers are kept.
enum FontStyle : int
{
    kFontStyleNormal = 0,
    kFontStyleBold = 1,
    kFontStyleItalic = 2,
    kFontStyleBoldAndItalic = 3
};
