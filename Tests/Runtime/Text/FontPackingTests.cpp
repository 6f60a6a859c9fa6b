/*
 * Compares FontGlyphPacker, block by block, with a slow model that follows the placement rule
 * literally. Both get the same pseudo-random sequence of block sizes and cell changes, and after
 * each placement the success, the position and the whole candidate list must agree. The two have
 * to be driven in step, because each placement depends on the ones before it and on where the last
 * search stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Text/FontPacking.h"

// The packer against the placement rule spelled out on rectangles alone: candidates in order of
// x + y then x, the first free one from where the last search stopped (then once from the start),
// pushed left and up one texel at a time while it stays free.
namespace
{
typedef FontGlyphPacker::Rect Rect;
typedef FontGlyphPacker::Point Point;

class RulePacker
{
public:
    explicit RulePacker(int cell) : m_Cell(cell) { Reset(); }

    // The candidates are replaced as a whole, which invalidates iterators into the set, so
    // m_Search has to be set again afterwards.
    void Reset()
    {
        m_Used.clear();
        m_Candidates = {Point{0, 0}};
        m_Search = m_Candidates.begin();
    }
    // Blocks and candidates stay as they are. After shrinking, some may lie outside the cell;
    // IsFree then rejects any new block that would.
    void SetCell(int cell) { m_Cell = cell; }

    bool IsFree(const Rect& rect) const
    {
        if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > m_Cell || rect.y + rect.height > m_Cell)
            return false;
        for (const Rect& used : m_Used)
        {
            // Edges are half-open, so blocks that touch don't overlap. Beside a block spanning x 0
            // to 10, one of no width is free at x = 10 but not at x = 5, given that their rows
            // overlap.
            if (rect.x < used.x + used.width && rect.y < used.y + used.height && used.x < rect.x + rect.width &&
                used.y < rect.y + rect.height)
                return false;
        }
        return true;
    }

    bool Place(int width, int height, Rect& placed)
    {
        // If the last search stopped at the start, the first pass already covers every candidate
        // and a second would only repeat it.
        const bool fromStart = m_Search == m_Candidates.begin();
        for (int pass = 0; pass < (fromStart ? 1 : 2); ++pass)
        {
            for (auto it = pass == 0 ? m_Search : m_Candidates.begin(); it != m_Candidates.end(); ++it)
            {
                Rect rect{it->x, it->y, width, height};
                if (!IsFree(rect))
                    continue;
                // Left first, then up from the x reached; the other order could end elsewhere.
                // Sliding stops at 1, while a block whose candidate is at 0 stays there.
                while (rect.x - 1 >= 1 && IsFree(Rect{rect.x - 1, rect.y, width, height}))
                    --rect.x;
                while (rect.y - 1 >= 1 && IsFree(Rect{rect.x, rect.y - 1, width, height}))
                    --rect.y;
                m_Used.push_back(rect);
                // Erasing before inserting matters for empty blocks: a 0 x 0 block at (0, 0) adds
                // that same point again, and erasing last would lose it. Inserting leaves m_Search
                // valid, so new points sorted before it wait for the second pass. After a 10 x 5
                // block at (0, 0) the order is (0, 5), (10, 0), with m_Search at the end.
                m_Search = m_Candidates.erase(it);
                m_Candidates.insert(Point{rect.x + rect.width, rect.y});
                m_Candidates.insert(Point{rect.x, rect.y + rect.height});
                placed = rect;
                return true;
            }
        }
        return false;
    }

    const std::set<Point, FontGlyphPacker::PointOrder>& GetCandidates() const { return m_Candidates; }

private:
    int m_Cell;
    std::vector<Rect> m_Used;
    std::set<Point, FontGlyphPacker::PointOrder> m_Candidates;
    std::set<Point, FontGlyphPacker::PointOrder>::iterator m_Search;
};

// A linear congruential generator that relies on unsigned wrap-around, so the sequence is the same
// on every platform. The lowest eight bits are dropped because they repeat after short periods,
// which the small remainders taken below would show.
uint32_t Next(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

struct PackingCase
{
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    int cell;
    int largest;      // blocks up to largest x largest texels
    bool emptyBlocks;  // some blocks without texels
    bool resizeCell;   // the cell shrinks now and then
};

class FontPackingRuleTest : public testing::TestWithParam<PackingCase>
{
};

TEST_P(FontPackingRuleTest, EveryPlacementAndCandidateFollowsTheRule)
{
    const PackingCase& packing = GetParam();
    // Seeded once outside the loop: the 40 runs differ from each other, but the whole test repeats
    // exactly.
    uint32_t random = 20261216u;
    for (int run = 0; run < 40; ++run)
    {
        FontGlyphPacker packer;
        packer.SetCellSize(packing.cell);
        RulePacker rule(packing.cell);
        for (int i = 0; i < 400; ++i)
        {
            const int low = packing.emptyBlocks ? 0 : 1;
            // Gives low to largest inclusive: 1 to 40 for largest 40, or 0 to 24 for largest 24
            // with empty blocks.
            const int width = low + static_cast<int>(Next(random) % static_cast<uint32_t>(packing.largest + 1 - low));
            const int height = low + static_cast<int>(Next(random) % static_cast<uint32_t>(packing.largest + 1 - low));
            if (packing.resizeCell && Next(random) % 50 == 0)
            {
                // Shifts by 0 or 1, so a cell of 256 becomes 256 or 128 and can also grow back.
                const int cell = packing.cell >> (Next(random) % 2);
                packer.SetCellSize(cell);
                rule.SetCell(cell);
            }
            int x = 0;
            int y = 0;
            Rect expected{};
            const bool placed = rule.Place(width, height, expected);
            // A single page: the rule packer knows no pages.
            ASSERT_EQ(packer.Place(width, height, packer.GetCellSize(), packer.GetCellSize(), x, y), placed)
                << "run " << run << " block " << i;
            // Both packers agree that the block doesn't fit, which ends the run; the next one
            // starts with fresh packers.
            if (!placed)
                break;
            ASSERT_EQ(x, expected.x) << "run " << run << " block " << i;
            ASSERT_EQ(y, expected.y) << "run " << run << " block " << i;
            const FontGlyphPacker::Candidates& candidates = packer.GetCandidates();
            // With both end iterators given, std::equal also fails when the lists differ in
            // length.
            ASSERT_TRUE(std::equal(candidates.begin(), candidates.end(), rule.GetCandidates().begin(),
                                   rule.GetCandidates().end()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FontPackingRuleTest,
    testing::Values(PackingCase{"GlyphsInABandOrTwo", 256, 40, false, false},
                    PackingCase{"BlocksTallerThanABand", 512, 150, false, false},
                    PackingCase{"EmptyBlocksAmongThem", 128, 24, true, false},
                    PackingCase{"ACellThatShrinks", 256, 30, false, true},
                    PackingCase{"ACellNarrowerThanAWord", 48, 12, false, false}),
    [](const testing::TestParamInfo<PackingCase>& info) { return std::string(info.param.name); });
}
