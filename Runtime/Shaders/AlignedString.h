#pragma once

#include "Runtime/Utilities/EngineString.h"

// A string field stored as its length and bytes, then padded to a multiple of 4 bytes, where
// it is an element of a container (shader names, keyword lists).
struct AlignedString
{
    EngineString text;

    static const char* GetTypeString() { return "string"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(text);
        transfer.Align();
    }
};
