#include "Runtime/Text/FontPacking.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr int kBandRows = 64;

// The bits of rows y0 .. y1 - 1 that lie in the band, in a column's word of it; some must.
uint64_t BandMask(int band, int y0, int y1)
{
    const int from = std::max(y0 - band * kBandRows, 0);
    const int to = std::min(y1 - band * kBandRows, kBandRows);
    return (~uint64_t(0) >> (kBandRows - (to - from))) << from;
}
}

void FontGlyphPacker::Reset()
{
    m_Used.clear();
    m_Candidates.clear();
    m_Candidates.push_back(Point{0, 0});
    m_Search = 0;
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
    const int bands = (side + kBandRows - 1) / kBandRows;
    m_Occupied.resize(static_cast<size_t>(bands) * static_cast<size_t>(side));
    std::fill(m_Occupied.begin(), m_Occupied.end(), 0);
    m_EmptyUsed.clear();
}

// The steps of a placement (marking, testing and pushing, the candidates' updates, the page's
// search) are inlined into Place: a glyph is placed between FreeType's calls, and one body without
// calls of its own keeps fewer of FreeType's lines out of the instruction cache.
[[gnu::always_inline]] inline void FontGlyphPacker::MarkOccupied(const Rect& rect)
{
    if (rect.width <= 0 || rect.height <= 0)
    {
        m_EmptyUsed.push_back(rect);
        return;
    }
    const int x0 = std::max(rect.x, 0);
    const int x1 = std::min(rect.x + rect.width, m_CellSize);
    const int y0 = std::max(rect.y, 0);
    const int y1 = std::min(rect.y + rect.height, m_CellSize);
    if (x1 <= x0 || y1 <= y0)
        return;
    for (int band = y0 / kBandRows; band <= (y1 - 1) / kBandRows; ++band)
    {
        const uint64_t mask = BandMask(band, y0, y1);
        uint64_t* const columns = BandColumns(band);
        // A glyph spans some twenty columns: four a step.
#pragma GCC unroll 4
        for (int x = x0; x < x1; ++x)
            columns[x] |= mask;
    }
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
    const int y1 = rect.y + rect.height;
    for (int band = rect.y / kBandRows; band <= (y1 - 1) / kBandRows; ++band)
    {
        const uint64_t mask = BandMask(band, rect.y, y1);
        const uint64_t* const columns = BandColumns(band);
        for (int x = rect.x; x < rect.x + rect.width; ++x)
        {
            if ((columns[x] & mask) != 0)
                return false;
        }
    }
    return std::none_of(m_EmptyUsed.begin(), m_EmptyUsed.end(), overlaps);
}

[[gnu::always_inline]] inline bool FontGlyphPacker::IsFreeOnBitmap(Rect& rect) const
{
    const int y0 = rect.y;
    const int y1 = rect.y + rect.height;
    if ((rect.x < 0) | (y0 < 0) | (rect.x + rect.width > m_CellSize) | (y1 > m_CellSize))
        return false;
    const int firstBand = y0 / kBandRows;
    const int lastBand = (y1 - 1) / kBandRows;
    const uint64_t* const top = BandColumns(firstBand);
    // A candidate whose corner a glyph placed since covers fails at once.
    if (((top[rect.x] >> (y0 % kBandRows)) & 1) != 0)
        return false;
    // A glyph spans one band or two; taller blocks are tested step by step.
    if (lastBand > firstBand + 1)
        return IsFreePushedStepwise(rect);
    // Within one band the second test repeats the first.
    const uint64_t* const bottom = BandColumns(lastBand);
    const uint64_t topMask = BandMask(firstBand, y0, y1);
    const uint64_t bottomMask = BandMask(lastBand, y0, y1);
    const auto covered = [=](int column) { return ((top[column] & topMask) | (bottom[column] & bottomMask)) != 0; };
    // The covered texels of the rectangle's columns in its top band, for the push up below. Two
    // columns a step: a covered pair refuses the rectangle as its covered column would.
    uint64_t topBand = 0;
    const int end = rect.x + rect.width;
    int column = rect.x;
    for (; column + 2 <= end; column += 2)
    {
        const uint64_t topPair = top[column] | top[column + 1];
        if (((topPair & topMask) | ((bottom[column] | bottom[column + 1]) & bottomMask)) != 0)
            return false;
        topBand |= topPair;
    }
    if (column < end)
    {
        if (covered(column))
            return false;
        topBand |= top[column];
    }
    // One texel further left a free rectangle stays free as long as the column it gains is free.
    int x = rect.x;
    while (x > 1 && !covered(x - 1))
        --x;
    if (x != rect.x)
    {
        topBand = 0;
        for (int column = x; column < x + rect.width; ++column)
            topBand |= top[column];
        rect.x = x;
    }
    // Then up to the row below the nearest covered texel above it in its columns.
    if (y0 > 1)
    {
        const int rowsAbove = y0 % kBandRows;
        const uint64_t above = rowsAbove != 0 ? topBand & (~uint64_t(0) >> (kBandRows - rowsAbove)) : 0;
        int y = firstBand * kBandRows + kBandRows - std::countl_zero(above);
        if (above == 0)
        {
            y = firstBand * kBandRows;
            for (int band = firstBand - 1; band >= 0; --band)
            {
                const uint64_t* const columns = BandColumns(band);
                uint64_t bits = 0;
                for (int column = x; column < x + rect.width; ++column)
                    bits |= columns[column];
                if (bits != 0)
                {
                    y = band * kBandRows + kBandRows - std::countl_zero(bits);
                    break;
                }
                y = band * kBandRows;
            }
        }
        rect.y = std::max(y, 1);
    }
    return true;
}

bool FontGlyphPacker::IsFreePushedStepwise(Rect& rect) const
{
    if (!IsRectFree(rect))
        return false;
    while (rect.x - 1 >= 1 && IsRectFree(Rect{rect.x - 1, rect.y, rect.width, rect.height}))
        --rect.x;
    while (rect.y - 1 >= 1 && IsRectFree(Rect{rect.x, rect.y - 1, rect.width, rect.height}))
        --rect.y;
    return true;
}

size_t FontGlyphPacker::FindCandidateSlot(const Point& point) const
{
    if (m_Candidates.empty())
        return 0;
    // Halving without a branch on the order of the points, which follows no pattern: each step
    // compares one number that orders as PointOrder does.
    const auto key = [](const Point& p) {
        return static_cast<int64_t>(p.x + p.y) * (int64_t(1) << 32) + (static_cast<int64_t>(p.x) + (int64_t(1) << 31));
    };
    const int64_t wanted = key(point);
    const Point* base = m_Candidates.data();
    for (size_t length = m_Candidates.size(); length > 1;)
    {
        const size_t half = length / 2;
        base = key(base[half - 1]) < wanted ? base + half : base;
        length -= half;
    }
    return static_cast<size_t>(base - m_Candidates.data()) + (key(*base) < wanted ? 1 : 0);
}

[[gnu::always_inline]] inline void FontGlyphPacker::InsertCandidate(const Point& point)
{
    const size_t index = FindCandidateSlot(point);
    if (index < m_Candidates.size() && m_Candidates[index] == point)
        return;
    m_Candidates.insert(m_Candidates.begin() + static_cast<std::ptrdiff_t>(index), point);
    if (index <= m_Search)
        ++m_Search;
}

[[gnu::always_inline]] inline void FontGlyphPacker::ReplaceCandidate(size_t at, const Point& point)
{
    // The slot the point takes once the candidate is gone: one less past the candidate.
    const size_t found = FindCandidateSlot(point);
    const size_t index = found - (at < found ? 1 : 0);
    const auto first = m_Candidates.begin();
    const auto slot = first + static_cast<std::ptrdiff_t>(index);
    const auto taken = first + static_cast<std::ptrdiff_t>(at);
    const bool present = index >= at ? index + 1 < m_Candidates.size() && slot[1] == point
                                     : *slot == point;
    if (present)
    {
        m_Candidates.erase(taken);
        m_Search = at;
        return;
    }
    // Only the candidates between the two places move, by one.
    if (index >= at)
        std::move(taken + 1, slot + 1, taken);
    else
        std::move_backward(slot, taken, taken + 1);
    *slot = point;
    // The remembered position is where the candidate was, after the point when it went there.
    m_Search = index <= at ? at + 1 : at;
}

[[gnu::always_inline]] inline bool FontGlyphPacker::PlaceOnPage(int width, int height, Rect& placed)
{
    // While the bitmap shows every used rectangle, candidates are tested and pushed on it alone.
    const bool onBitmap = width > 0 && height > 0 && m_EmptyUsed.empty();
    const bool fromStart = m_Search == 0;
    for (int pass = 0; pass < (fromStart ? 1 : 2); ++pass)
    {
        for (size_t at = pass == 0 ? m_Search : 0; at < m_Candidates.size(); ++at)
        {
            Rect rect{m_Candidates[at].x, m_Candidates[at].y, width, height};
            if (!(onBitmap ? IsFreeOnBitmap(rect) : IsFreePushedStepwise(rect)))
                continue;
            m_Used.push_back(rect);
            MarkOccupied(rect);
            // The candidate gives way to the corner right of the block, then the one below it goes in.
            ReplaceCandidate(at, Point{rect.x + rect.width, rect.y});
            InsertCandidate(Point{rect.x, rect.y + rect.height});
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
