#pragma once

#include "Runtime/Text/UTF16String.h"

// What a control shows: a text, a tooltip and an image (a texture's instance ID, 0 none).
struct GUIContent
{
    UTF16String text;
    UTF16String tooltip;
    int image = 0;
};
