/*
 * Turns tags inside 16-bit text into a flat list of format-change records, ordered by where the
 * tags start. ParseRichText scans from left to right, lets ParseTagName decide whether a tag
 * begins at a '<', then reads values through ParseTagValue or, for quads, ParseQuadAttributes.
 * These share one position that moves forward through the tag, so each step must begin where the
 * previous one stopped. A final nesting check covers the whole text; if it fails, the list is
 * emptied and the tags count as plain characters.
 */
#include "Runtime/Text/RichText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/Utilities/Word.h"

namespace
{
// The index of a name is its TextTagName value, so both lists must keep the same order. For the
// first six, 1 << index is also the TextFormatKind bit: "size" is 3, which gives 8, kFormatSize.
const char* const kTagNames[] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
constexpr int kTagNameCount = sizeof(kTagNames) / sizeof(kTagNames[0]);

struct NamedColour
{
    const char* name;
    ColorRGBA32 value;
};

const NamedColour kColourNames[] = {
    {"red", {0xff, 0x00, 0x00, 0xff}},       {"cyan", {0x00, 0xff, 0xff, 0xff}},
    {"blue", {0x00, 0x00, 0xff, 0xff}},      {"darkblue", {0x00, 0x00, 0xa0, 0xff}},
    {"lightblue", {0xad, 0xd8, 0xe6, 0xff}}, {"purple", {0x80, 0x00, 0x80, 0xff}},
    {"yellow", {0xff, 0xff, 0x00, 0xff}},    {"lime", {0x00, 0xff, 0x00, 0xff}},
    {"fuchsia", {0xff, 0x00, 0xff, 0xff}},   {"white", {0xff, 0xff, 0xff, 0xff}},
    {"silver", {0xc0, 0xc0, 0xc0, 0xff}},    {"grey", {0x80, 0x80, 0x80, 0xff}},
    {"black", {0x00, 0x00, 0x00, 0xff}},     {"orange", {0xff, 0xa5, 0x00, 0xff}},
    {"brown", {0xa5, 0x2a, 0x2a, 0xff}},     {"maroon", {0x80, 0x00, 0x00, 0xff}},
    {"green", {0x00, 0x80, 0x00, 0xff}},     {"olive", {0x80, 0x80, 0x00, 0xff}},
    {"navy", {0x00, 0x00, 0x80, 0xff}},      {"teal", {0x00, 0x80, 0x80, 0xff}},
    {"aqua", {0x00, 0xff, 0xff, 0xff}},      {"magenta", {0xff, 0x00, 0xff, 0xff}},
};

constexpr ColorRGBA32 kWhite{255, 255, 255, 255};
// Markup sizes stay within what a font texture can hold: below 0 means the font's own size.
constexpr int kMaxMarkupSize = 4096;

int ReadMarkupSize(const TempString& value)
{
    const int size = StringToInt(value.c_str());
    // Negative input folds into 0, the font's own size: -5 gives 0, 20 stays 20 and 9000 gives
    // 4096.
    return size < 0 ? 0 : (size > kMaxMarkupSize ? kMaxMarkupSize : size);
}

char16_t FoldCase(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char16_t>(c - 'A' + 'a') : c;
}

// Whether the whole name stands at position, ASCII letters compared without case.
bool NameAt(const char16_t* text, int length, int position, const char* name)
{
    const int nameLength = static_cast<int>(std::strlen(name));
    if (position + nameLength > length)
        return false;
    for (int i = 0; i < nameLength; ++i)
    {
        if (FoldCase(text[position + i]) != static_cast<char16_t>(name[i]))
            return false;
    }
    return true;
}

// The attributes of a quad tag, from position (just after "quad") to '>' or the end.
void ParseQuadAttributes(const char16_t* text, int length, int& position, TextFormatChange& change)
{
    while (position < length && text[position] != '>')
    {
        int name = kTagNone;
        for (int i = 0; i < kTagNameCount; ++i)
        {
            const int nameLength = static_cast<int>(std::strlen(kTagNames[i]));
            if (NameAt(text, length, position, kTagNames[i]) && position + nameLength < length &&
                text[position + nameLength] == '=')
            {
                name = i;
                position += nameLength;
                break;
            }
        }
        if (name == kTagNone)
        {
            ++position;
            continue;
        }
        // This consumes at least the '=', so the loop advances. Stopping at a space leaves the
        // next attribute unread: "size=20 x=0.5" gives 20 with position on the space.
        const TempString value = ParseTagValue(text, length, position, true);
        switch (name)
        {
        case kTagColor:
            change.color = ParseColour(value.c_str());
            change.kind |= kFormatColor;
            break;
        case kTagSize:
            change.size = ReadMarkupSize(value);
            change.kind |= kFormatSize;
            break;
        case kTagMaterial:
            change.material = StringToInt(value.c_str());
            change.kind |= kFormatMaterial;
            break;
        case kTagX:
        case kTagY:
        case kTagWidth:
        case kTagHeight:
        {
            float number = 0.0F;
            std::sscanf(value.c_str(), "%f", &number);
            // Relies on kTagX to kTagHeight being consecutive in this order: kTagWidth - kTagX is
            // 2, which picks imageRect.width.
            float* const fields[] = {&change.imageRect.x, &change.imageRect.y, &change.imageRect.width,
                                     &change.imageRect.height};
            *fields[name - kTagX] = number;
            break;
        }
        default:
            break;
        }
    }
}

// Whether every closing record closes the innermost open one and nothing stays open.
bool NestsProperly(const dynamic_array<TextFormatChange>& changes)
{
    dynamic_array<int> open(kMemTempAlloc);
    for (const TextFormatChange& change : changes)
    {
        if (!change.IsClosing())
        {
            open.push_back(change.kind);
            continue;
        }
        // Whole kinds are compared, not single bits. A quad with a size has kind 32 | 8 = 40, and
        // its closing record carries the same 40, so the pair matches. A bare kFormatClosing
        // strips to 0, which no opening record has, and therefore fails.
        if (open.empty() || open.back() != (change.kind & ~kFormatClosing))
            return false;
        open.pop_back();
    }
    return open.empty();
}
}

int ParseTagName(const char16_t* text, int length, int& position, bool& closing)
{
    if (position < 0 || position + 1 >= length || text[position] != '<')
        return kTagNone;
    closing = text[position + 1] == '/';
    const int nameStart = position + (closing ? 2 : 1);
    for (int i = 0; i < kTagNameCount; ++i)
    {
        if (!NameAt(text, length, nameStart, kTagNames[i]))
            continue;
        const int after = nameStart + static_cast<int>(std::strlen(kTagNames[i]));
        if (after >= length)
            continue;
        const char16_t c = text[after];
        // The character after the name decides: "<b>" is bold, while "<blue>" has an 'l' after the
        // b and goes on to the other names. A '=' is accepted only in an opening tag, and a space
        // only after quad, where attributes follow.
        if ((c == '=' && !closing) || (c == ' ' && i == kTagQuad) || c == '>')
        {
            position = after;
            return i;
        }
    }
    return kTagNone;
}

TempString ParseTagValue(const char16_t* text, int length, int& position, bool stopAtSpace)
{
    TempString value;
    if (position >= length || text[position] != '=')
        return value;
    ++position;
    while (position < length && text[position] != '>' && !(stopAtSpace && text[position] == ' '))
    {
        value.push_back(static_cast<char>(text[position] & 0xff));
        ++position;
    }
    if (value.size() > 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

ColorRGBA32 ParseColour(const char* value)
{
    if (value[0] == '#')
    {
        char digits[9] = {};
        size_t length = std::strlen(value);
        if (length == 4 || length == 5)
        {
            // Each short digit is written twice: "#f80" becomes "ff8800" and length goes from 4 to
            // 7. That makes three bytes below, so alpha keeps its preset 255.
            for (size_t i = 1; i < length; ++i)
                digits[2 * (i - 1)] = digits[2 * (i - 1) + 1] = value[i];
            length = 1 + 2 * (length - 1);
        }
        else if (length == 7 || length == 9)
        {
            std::memcpy(digits, value + 1, length - 1);
        }
        else
        {
            return kWhite;
        }
        uint8_t bytes[4] = {255, 255, 255, 255};
        const size_t byteCount = (length - 1) / 2;
        // A character that is no hexadecimal digit reads as 0.
        for (size_t i = 0; i < byteCount; ++i)
        {
            const int high = std::max(0, HexDigitValue(digits[2 * i]));
            const int low = std::max(0, HexDigitValue(digits[2 * i + 1]));
            bytes[i] = static_cast<uint8_t>(high * 16 + low);
        }
        return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    for (const NamedColour& colour : kColourNames)
    {
        if (StrICmp(colour.name, value) == 0)
            return colour.value;
    }
    return kWhite;
}

void ParseRichText(const char16_t* text, int length, dynamic_array<TextFormatChange>& changes)
{
    changes.clear();
    for (int a = 0; a < length;)
    {
        int position = a;
        bool closing = false;
        const int name = ParseTagName(text, length, position, closing);
        if (name == kTagNone)
        {
            ++a;
            continue;
        }
        TextFormatChange change;
        change.startPosition = a;
        if (name >= kTagX)
        {
            // An attribute name used as a tag, such as "<x=1>", gets a kind that cannot nest, so
            // NestsProperly rejects the markup of the whole text.
            change.kind = kFormatClosing;
        }
        else if (closing)
        {
            change.kind = kFormatClosing | (1 << name);
        }
        else
        {
            change.kind = 1 << name;
            if (name == kTagColor)
                change.color = ParseColour(ParseTagValue(text, length, position, false).c_str());
            else if (name == kTagSize)
                change.size = ReadMarkupSize(ParseTagValue(text, length, position, false));
            else if (name == kTagMaterial)
                change.material = StringToInt(ParseTagValue(text, length, position, false).c_str());
            else if (name == kTagQuad)
                ParseQuadAttributes(text, length, position, change);
        }
        // With position on the '>', the count includes both brackets: "<b>hi</b>" gives start 0,
        // skip 3 and start 5, skip 4.
        change.skipLength = position - a + 1;
        changes.push_back(change);
        // A quad encloses no text, so its closing record follows at once, at the same start and
        // with nothing to skip. A written "</quad>" therefore finds no open quad and breaks the
        // nesting.
        if (name == kTagQuad && !closing)
        {
            TextFormatChange end = change;
            end.kind |= kFormatClosing;
            end.skipLength = 0;
            changes.push_back(end);
        }
        a = position + 1;
    }
    // One bad tag discards all records, not just its own.
    if (!NestsProperly(changes))
        changes.clear();
}
