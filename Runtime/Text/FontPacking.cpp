#include "Runtime/Text/FontPacking.h"

void FontGlyphPacker::Reset()
{
    m_Used.clear();
    m_Candidates.clear();
    m_Candidates.insert(Point{0, 0});
    m_Search = m_Candidates.begin();
}

bool FontGlyphPacker::IsRectFree(const Rect& rect) const
{
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > m_CellSize || rect.y + rect.height > m_CellSize)
        return false;
    for (const Rect& used : m_Used)
    {
        if (rect.x < used.x + used.width && rect.y < used.y + used.height && used.x < rect.x + rect.width &&
            used.y < rect.y + rect.height)
            return false;
    }
    return true;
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
