/*
 * Wraps a 32-bit mask that is serialized as one named field.
 */
#pragma once

#include <cstdint>

// A layer mask.
struct BitField
{
    uint32_t m_Bits;

    // A plain declaration leaves the bits indeterminate; BitField() zeroes them.
    BitField() = default;
    constexpr explicit BitField(uint32_t bits) : m_Bits(bits) {}

    static const char* GetTypeString() { return "BitField"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", kChildMetaFlags);
    }

private:
    static constexpr uint32_t kChildMetaFlags = 0x400001;
};
