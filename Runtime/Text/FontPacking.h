#pragma once

#include <cstddef>
#include <cstdint>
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
        bool operator==(const Point& other) const = default;
    };
    // By x + y, ties by x.
    struct PointOrder
    {
        bool operator()(const Point& a, const Point& b) const
        {
            const int sumA = a.x + a.y;
            const int sumB = b.x + b.y;
            return (sumA < sumB) | ((sumA == sumB) & (a.x < b.x));
        }
    };
    // In PointOrder, each point once.
    typedef std::vector<Point, stl_allocator<Point, kMemFont>> Candidates;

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
    // PlaceOnPage and the steps it takes (IsFreeOnBitmap, MarkOccupied and the candidates'
    // updates) are defined inline in FontPacking.cpp, in the one placement path.
    // The first free candidate from the remembered position (then once from the start), placed.
    bool PlaceOnPage(int width, int height, Rect& placed);
    // Whether the rectangle is free and, when it is, moves it left, then up, while it stays free
    // and its corner is not left of column 1 or above row 1. The first tests on the bitmap alone,
    // for a rectangle of texels while every used one covers texels; the second tests each step.
    bool IsFreeOnBitmap(Rect& rect) const;
    bool IsFreePushedStepwise(Rect& rect) const;
    // The index of the first candidate not before the point in PointOrder.
    size_t FindCandidateSlot(const Point& point) const;
    // Adds a point where PointOrder puts it, unless it is there; the remembered position keeps
    // its point.
    void InsertCandidate(const Point& point);
    // Erases the candidate at the index and inserts the point as InsertCandidate would, the
    // remembered position going to the erased one's, moving only the candidates between them.
    void ReplaceCandidate(size_t at, const Point& point);
    // The covered texels of the cell, so that a test reads the columns a rectangle spans instead
    // of every used rectangle.
    void ClearOccupied();
    void MarkOccupied(const Rect& rect);
    // The words of one band of 64 rows, one a column; bit r of a word is row 64 * band + r.
    const uint64_t* BandColumns(int band) const { return m_Occupied.data() + static_cast<size_t>(band) * m_CellSize; }
    uint64_t* BandColumns(int band) { return m_Occupied.data() + static_cast<size_t>(band) * m_CellSize; }

    std::vector<Rect, stl_allocator<Rect, kMemFont>> m_Used;
    // One bit a texel of the cell, by bands of 64 rows and in a band by columns: glyphs are packed
    // taller than wide, so a glyph's texels lie in few words.
    std::vector<uint64_t, stl_allocator<uint64_t, kMemFont>> m_Occupied;
    std::vector<Rect, stl_allocator<Rect, kMemFont>> m_EmptyUsed;  // used rectangles without texels
    Candidates m_Candidates;
    size_t m_Search = 0;  // index into m_Candidates; its size stands for the end
    int m_CellSize = 1;
    int m_Page = 0;
};
