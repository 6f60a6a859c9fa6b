#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Serialize/Transfer/TransferOptions.h"
#include "Runtime/Serialize/TypeTrees/GenerateTypeTree.h"

// A persistent pointer held as a bare instance ID, under a type name of the caller's choice (the
// referenced class may live in an area the caller cannot see). Type trees get the named node with
// "m_FileID" and "m_PathID"; the remap walk offers the ID with the meta flags pushed; the binary
// transfers convert it like any PPtr. True when the ID took a new value.
template<class TransferFunction>
bool TransferTypedPPtr(TransferFunction& transfer, int32_t& instanceID, const char* name, const char* typeName,
                       TransferMetaFlags metaFlags = kNoTransferFlags)
{
    if constexpr (std::is_same_v<TransferFunction, GenerateTypeTree>)
    {
        transfer.BeginTransfer(name, typeName, &instanceID, metaFlags);
        transfer.TransferPPtr(instanceID);
        transfer.EndTransfer();
        return false;
    }
    else if constexpr (std::is_same_v<TransferFunction, RemapPPtrTransfer>)
    {
        if (metaFlags != kNoTransferFlags)
            transfer.PushMetaFlag(metaFlags);
        const bool changed = transfer.TransferPPtr(instanceID);
        if (metaFlags != kNoTransferFlags)
            transfer.PopMetaFlag();
        return changed;
    }
    else
    {
        return transfer.TransferPPtr(instanceID);
    }
}
