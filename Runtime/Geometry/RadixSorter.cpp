/*
 * Sorts 32-bit keys indirectly: the keys stay in place and m_Ranks receives their indices in
 * ascending order. Sort prepares the ranks, counts all four byte histograms in one sweep, then
 * distributes the ranks byte by byte from the lowest, swapping two rank buffers after each pass.
 * Ranks from the previous call are the starting order when the count is unchanged.
 */
#include "Runtime/Geometry/RadixSorter.h"

#include <cstring>

bool RadixSorter::PrepareRanks(uint32_t count)
{
    if (count > m_Capacity)
    {
        if (!m_Ranks.Allocate(count) || !m_Ranks2.Allocate(count))
        {
            m_Ranks.Free();
            m_Ranks2.Free();
            m_Capacity = 0;
            m_Count = 0;
            return false;
        }
        m_Capacity = count;
    }
    else if (count == m_Count)
    {
        return true;
    }
    for (uint32_t i = 0; i < count; ++i)
        m_Ranks[i] = i;
    m_Count = count;
    return true;
}

bool RadixSorter::CountBytes(const uint32_t* keys, uint32_t count, bool isSigned)
{
    std::memset(m_Histograms, 0, sizeof(m_Histograms));
    bool sorted = true;
    uint32_t previous = keys[m_Ranks[0]];
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t key = keys[i];
        ++m_Histograms[0][key & 0xFF];
        ++m_Histograms[1][(key >> 8) & 0xFF];
        ++m_Histograms[2][(key >> 16) & 0xFF];
        ++m_Histograms[3][key >> 24];

        // Checks the keys in the order of the current ranks, so an order that still holds needs no
        // passes.
        const uint32_t ranked = keys[m_Ranks[i]];
        if (sorted)
            sorted = isSigned ? static_cast<int32_t>(ranked) >= static_cast<int32_t>(previous) : ranked >= previous;
        previous = ranked;
    }
    return sorted;
}

bool RadixSorter::Sort(const uint32_t* keys, uint32_t count, bool isSigned)
{
    if (!PrepareRanks(count))
        return false;
    if (count == 0 || CountBytes(keys, count, isSigned))
        return true;

    uint32_t negativeCount = 0;
    if (isSigned)
        for (int value = 128; value < 256; ++value)
            negativeCount += m_Histograms[3][value];

    for (int pass = 0; pass < 4; ++pass)
    {
        const uint32_t* histogram = m_Histograms[pass];
        int first = 0;
        while (histogram[first] == 0)
            ++first;
        // All keys share this byte, so the pass would not change the order.
        if (histogram[first] == count)
            continue;

        if (pass == 3 && isSigned)
        {
            // Top bytes 128 to 255 are negative and go first. For keys 5 and -1, negativeCount is
            // 1: 5 lands in slot 1, -1 in slot 0.
            m_Offsets[0] = negativeCount;
            for (int value = 1; value < 128; ++value)
                m_Offsets[value] = m_Offsets[value - 1] + histogram[value - 1];
            m_Offsets[128] = 0;
            for (int value = 129; value < 256; ++value)
                m_Offsets[value] = m_Offsets[value - 1] + histogram[value - 1];
        }
        else
        {
            m_Offsets[0] = 0;
            for (int value = 1; value < 256; ++value)
                m_Offsets[value] = m_Offsets[value - 1] + histogram[value - 1];
        }

        const int shift = pass * 8;
        for (uint32_t i = 0; i < count; ++i)
        {
            // Walking the ranks in their current order keeps equal bytes in the order of the
            // earlier passes.
            const uint32_t rank = m_Ranks[i];
            m_Ranks2[m_Offsets[(keys[rank] >> shift) & 0xFF]++] = rank;
        }
        m_Ranks.Swap(m_Ranks2);
    }
    return true;
}
