#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"

// The packer of a dynamic font's glyph texture. The texture is cut into square cells; page k is
// the cell whose top-left texel is ((cell k) mod width, cell floor(cell k / width)). Glyphs fill
// one page at a time, each placed at a candidate point (the corners right of and below the
// glyphs placed before) and pushed left and up while it stays free. Placed glyphs never move.
class FontGlyphPacker
{
public:
    struct Rect
    {
        int x, y, width, height;
    };
    struct Point
    {
        int x, y;
    };
    // By x + y, ties by x.
    struct PointOrder
    {
        bool operator()(const Point& a, const Point& b) const
        {
            return a.x + a.y != b.x + b.y ? a.x + a.y < b.x + b.y : a.x < b.x;
        }
    };
    typedef std::set<Point, PointOrder, stl_allocator<Point, kMemFont>> Candidates;

    FontGlyphPacker() { Reset(); }

    // No used rectangles, the single candidate (0, 0), the search at its start.
    void Reset();
    // Page 0 and an empty packer.
    void ResetPages() { m_Page = 0; Reset(); }
    // Inside the cell and over no used rectangle.
    bool IsRectFree(const Rect& rect) const;
    // Places a width x height block on the current page or the next free one, giving its texel
    // position in a texture of that size; false when no page has room.
    bool Place(int width, int height, int textureWidth, int textureHeight, int& texelX, int& texelY);

    int GetCellSize() const { return m_CellSize; }
    void SetCellSize(int size);
    int GetPage() const { return m_Page; }
    const Candidates& GetCandidates() const { return m_Candidates; }
    const std::vector<Rect, stl_allocator<Rect, kMemFont>>& GetUsedRects() const { return m_Used; }

private:
    // The first free candidate from the remembered position (then once from the start), placed.
    bool PlaceOnPage(int width, int height, Rect& placed);
    // The covered texels of the cell, so that a test reads the rows a rectangle spans instead of
    // every used rectangle.
    void ClearOccupied();
    void MarkOccupied(const Rect& rect);
    bool IsRowSpanOccupied(int row, int x, int width) const;

    std::vector<Rect, stl_allocator<Rect, kMemFont>> m_Used;
    // One bit a texel of the cell, m_OccupiedRowWords 64-bit words a row.
    std::vector<uint64_t, stl_allocator<uint64_t, kMemFont>> m_Occupied;
    int m_OccupiedRowWords = 0;
    std::vector<Rect, stl_allocator<Rect, kMemFont>> m_EmptyUsed;  // used rectangles without texels
    Candidates m_Candidates;
    Candidates::iterator m_Search;
    int m_CellSize = 1;
    int m_Page = 0;
};
