#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Text/RichText.h"
#include "Runtime/Text/TextEnums.h"
#include "Runtime/Utilities/dynamic_array.h"

// The formats in force while a text is walked: the bottom entry is the text's own style, colour
// and size; each opening tag pushes a copy of the top with what it names changed, each closing
// tag pops.
class FontFormatStack
{
public:
    struct Entry
    {
        FontStyle style = kFontStyleNormal;
        ColorRGBA32 color{255, 255, 255, 255};
        int size = 0;
        int material = 0;
        Rectf imageRect{0.0F, 0.0F, 1.0F, 1.0F};
    };

    FontFormatStack(ColorRGBA32 color, int size, FontStyle style) : m_Entries(kMemTempAlloc)
    {
        Entry bottom;
        bottom.style = style;
        bottom.color = color;
        bottom.size = size;
        m_Entries.push_back(bottom);
    }

    void Apply(const TextFormatChange& change)
    {
        if (change.IsClosing())
        {
            if (m_Entries.size() > 1)
                m_Entries.pop_back();
            return;
        }
        Entry entry = m_Entries.back();
        entry.style = static_cast<FontStyle>(entry.style | (change.kind & (kFormatBold | kFormatItalic)));
        if ((change.kind & kFormatColor) != 0)
            entry.color = change.color;
        if ((change.kind & kFormatSize) != 0)
            entry.size = change.size;
        if ((change.kind & kFormatMaterial) != 0)
            entry.material = change.material;
        if ((change.kind & kFormatImage) != 0)
            entry.imageRect = change.imageRect;
        m_Entries.push_back(entry);
    }

    const Entry& Top() const { return m_Entries.back(); }

private:
    dynamic_array<Entry> m_Entries;
};
