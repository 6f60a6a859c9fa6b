#pragma once

#include <cstdint>

#include "Runtime/Geometry/NewDeleteBuffer.h"

// Sorts 32-bit keys into a rank permutation: ranks[k] is the index of the k-th smallest key.
// Successive sorts of the same count start from the permutation left by the previous one, so
// they act as one stable sort on several keys, the last key most significant. A sort of another
// count starts again from the identity.
class RadixSorter
{
public:
    // False when the rank arrays cannot be allocated.
    bool Sort(const uint32_t* keys, uint32_t count, bool isSigned);
    const uint32_t* GetRanks() const { return m_Ranks.data(); }

private:
    bool PrepareRanks(uint32_t count);
    // Counts every key byte; true when the keys in rank order never decrease.
    bool CountBytes(const uint32_t* keys, uint32_t count, bool isSigned);

    uint32_t m_Histograms[4][256];
    uint32_t m_Offsets[256];
    uint32_t m_Capacity = 0;
    uint32_t m_Count = 0;
    NewDeleteBuffer<uint32_t> m_Ranks;
    NewDeleteBuffer<uint32_t> m_Ranks2;
};
