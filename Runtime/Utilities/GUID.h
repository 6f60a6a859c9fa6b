#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

// A globally unique identifier: four 32-bit words, ordered word by word.
struct GUID
{
    uint32_t data[4] = {0, 0, 0, 0};

    static constexpr bool kTransferredAsBytes = true;
    static const char* GetTypeString() { return "GUID"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data[0], "data[0]");
        transfer.Transfer(data[1], "data[1]");
        transfer.Transfer(data[2], "data[2]");
        transfer.Transfer(data[3], "data[3]");
    }

    friend bool operator==(const GUID& a, const GUID& b)
    {
        return a.data[0] == b.data[0] && a.data[1] == b.data[1] && a.data[2] == b.data[2] && a.data[3] == b.data[3];
    }
    friend bool operator<(const GUID& a, const GUID& b)
    {
        for (int i = 0; i < 4; ++i)
            if (a.data[i] != b.data[i])
                return a.data[i] < b.data[i];
        return false;
    }
};

// 16 bytes of the system's random UUID generator, as they lie in memory.
GUID CreateGUID();
// The 32 lower-case hexadecimal digits of the words in order, each word from its least
// significant nibble on; no terminator is written.
void GUIDToHexDigits(const GUID& guid, char* digits);
EngineString GUIDToString(const GUID& guid);
