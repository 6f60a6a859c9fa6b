#include <gtest/gtest.h>

#include "Runtime/Network/RPCMode.h"

namespace
{
struct RPCModeCase
{
    int scriptNumber;
    RPCMode receivers;
    bool buffered;
    uint8_t wireBits;
};

const RPCModeCase kModeCases[] = {
    {kRPCServer, kRPCServer, false, 0},
    {kRPCOthers, kRPCOthers, false, 1},
    {kRPCAll, kRPCAll, false, 2},
    {kRPCSpecificTarget, kRPCSpecificTarget, false, 3},
    {kRPCBufferedBit, kRPCServer, true, 4},
    {kRPCOthersBuffered, kRPCOthers, true, 5},
    {kRPCAllBuffered, kRPCAll, true, 6},
    // A script's bits above the three a call carries are dropped.
    {8 | kRPCOthersBuffered, kRPCOthers, true, 5},
    {16 | kRPCAll, kRPCAll, false, 2},
    {-1, kRPCSpecificTarget, true, 7},
};

TEST(RPCModeHelpers, ReadTheReceiversTheBufferAndTheWireBitsOfEveryScriptNumber)
{
    for (const RPCModeCase& c : kModeCases)
    {
        SCOPED_TRACE(c.scriptNumber);
        const RPCMode mode = static_cast<RPCMode>(c.scriptNumber);
        EXPECT_EQ(GetRPCReceivers(mode), c.receivers);
        EXPECT_EQ(IsRPCBuffered(mode), c.buffered);
        EXPECT_EQ(GetRPCModeBits(mode), c.wireBits);
        EXPECT_EQ(GetRPCWireMode(mode), static_cast<RPCMode>(c.wireBits));
        // What the wire carries reads back as the same call.
        EXPECT_EQ(GetRPCReceivers(RPCModeFromBits(c.wireBits)), c.receivers);
        EXPECT_EQ(IsRPCBuffered(RPCModeFromBits(c.wireBits)), c.buffered);
    }
}

TEST(RPCModeHelpers, WireBitsBeyondTheModeAreDroppedOnReading)
{
    EXPECT_EQ(RPCModeFromBits(0xF8), kRPCServer);
    EXPECT_EQ(RPCModeFromBits(0xFE), kRPCAllBuffered);
    EXPECT_EQ(RPCModeFromBits(0xFF), static_cast<RPCMode>(7));
}
}
