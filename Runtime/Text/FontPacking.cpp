#include "Runtime/Text/FontPacking.h"

#include <algorithm>

void FontGlyphPacker::Reset()
{
    m_Used.clear();
    m_Candidates.clear();
    m_Candidates.insert(Point{0, 0});
    m_Search = m_Candidates.begin();
    ClearOccupied();
}

void FontGlyphPacker::SetCellSize(int size)
{
    m_CellSize = size;
    ClearOccupied();
    for (const Rect& used : m_Used)
        MarkOccupied(used);
}

void FontGlyphPacker::ClearOccupied()
{
    const int side = std::max(m_CellSize, 0);
    m_OccupiedRowWords = (side + 63) / 64;
    m_Occupied.assign(static_cast<size_t>(m_OccupiedRowWords) * static_cast<size_t>(side), 0);
    m_EmptyUsed.clear();
}

void FontGlyphPacker::MarkOccupied(const Rect& rect)
{
    if (rect.width <= 0 || rect.height <= 0)
    {
        m_EmptyUsed.push_back(rect);
        return;
    }
    const int x0 = std::max(rect.x, 0);
    const int x1 = std::min(rect.x + rect.width, m_CellSize);
    const int y1 = std::min(rect.y + rect.height, m_CellSize);
    if (x1 <= x0)
        return;
    const int firstWord = x0 >> 6;
    const int lastWord = (x1 - 1) >> 6;
    for (int row = std::max(rect.y, 0); row < y1; ++row)
    {
        uint64_t* const words = m_Occupied.data() + static_cast<size_t>(row) * static_cast<size_t>(m_OccupiedRowWords);
        for (int word = firstWord; word <= lastWord; ++word)
        {
            const int from = std::max(x0 - word * 64, 0);
            const int to = std::min(x1 - word * 64, 64);
            words[word] |= (~uint64_t(0) >> (64 - (to - from))) << from;
        }
    }
}

bool FontGlyphPacker::IsRowSpanOccupied(int row, int x, int width) const
{
    const uint64_t* const words = m_Occupied.data() + static_cast<size_t>(row) * static_cast<size_t>(m_OccupiedRowWords);
    const int last = x + width - 1;
    const int firstWord = x >> 6;
    const int lastWord = last >> 6;
    const uint64_t firstMask = ~uint64_t(0) << (x & 63);
    const uint64_t lastMask = ~uint64_t(0) >> (63 - (last & 63));
    if (firstWord == lastWord)
        return (words[firstWord] & firstMask & lastMask) != 0;
    if ((words[firstWord] & firstMask) != 0 || (words[lastWord] & lastMask) != 0)
        return true;
    for (int word = firstWord + 1; word < lastWord; ++word)
    {
        if (words[word] != 0)
            return true;
    }
    return false;
}

bool FontGlyphPacker::IsRectFree(const Rect& rect) const
{
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > m_CellSize || rect.y + rect.height > m_CellSize)
        return false;
    const auto overlaps = [&rect](const Rect& used) {
        return rect.x < used.x + used.width && rect.y < used.y + used.height && used.x < rect.x + rect.width &&
               used.y < rect.y + rect.height;
    };
    if (rect.width <= 0 || rect.height <= 0)
        return std::none_of(m_Used.begin(), m_Used.end(), overlaps);
    // Two rectangles that cover texels overlap exactly where they share a texel; an empty used
    // rectangle covers none and is tested as a rectangle.
    for (int row = rect.y; row < rect.y + rect.height; ++row)
    {
        if (IsRowSpanOccupied(row, rect.x, rect.width))
            return false;
    }
    return std::none_of(m_EmptyUsed.begin(), m_EmptyUsed.end(), overlaps);
}

bool FontGlyphPacker::PlaceOnPage(int width, int height, Rect& placed)
{
    const bool fromStart = m_Search == m_Candidates.begin();
    for (int pass = 0; pass < (fromStart ? 1 : 2); ++pass)
    {
        for (Candidates::iterator it = pass == 0 ? m_Search : m_Candidates.begin(); it != m_Candidates.end(); ++it)
        {
            Rect rect{it->x, it->y, width, height};
            if (!IsRectFree(rect))
                continue;
            while (rect.x - 1 >= 1 && IsRectFree(Rect{rect.x - 1, rect.y, width, height}))
                --rect.x;
            while (rect.y - 1 >= 1 && IsRectFree(Rect{rect.x, rect.y - 1, width, height}))
                --rect.y;
            m_Used.push_back(rect);
            MarkOccupied(rect);
            m_Search = m_Candidates.erase(it);
            m_Candidates.insert(Point{rect.x + rect.width, rect.y});
            m_Candidates.insert(Point{rect.x, rect.y + rect.height});
            placed = rect;
            return true;
        }
    }
    return false;
}

bool FontGlyphPacker::Place(int width, int height, int textureWidth, int textureHeight, int& texelX, int& texelY)
{
    Rect placed{};
    while (!PlaceOnPage(width, height, placed))
    {
        const int cell = m_CellSize > 0 ? m_CellSize : 1;
        if (m_Page + 1 >= (textureHeight / cell) * (textureWidth / cell))
            return false;
        ++m_Page;
        Reset();
    }
    const long origin = static_cast<long>(m_CellSize) * m_Page;
    texelX = placed.x + static_cast<int>(origin % textureWidth);
    texelY = placed.y + m_CellSize * static_cast<int>(origin / textureWidth);
    return true;
}
