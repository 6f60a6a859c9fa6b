#pragma once

// RPC modes: the low two bits select the receivers, bit 2 asks the server to buffer the call. An int
// underneath, so that a script's number reaches the masks as it was written.
enum RPCMode : int
{
    kRPCServer = 0,
    kRPCOthers = 1,
    kRPCAll = 2,
    kRPCSpecificTarget = 3,
    kRPCBufferedBit = 4,
    kRPCOthersBuffered = 5,
    kRPCAllBuffered = 6
};
