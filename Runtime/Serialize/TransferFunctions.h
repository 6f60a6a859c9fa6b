#pragma once

// Everything a .cpp needs to instantiate a class's transfer function for the four kinds.
#include "Runtime/Serialize/Remapping/RemapPPtrTransfer.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/Streams/StreamedBinaryWrite.h"
#include "Runtime/Serialize/TypeTrees/GenerateTypeTree.h"

// In the .cpp of a class that declares DECLARE_OBJECT_SERIALIZE (ObjectSerialize.h), after the
// definition of its transfer function:
//
//     template<class TransferFunction>
//     void Behaviour::Transfer(TransferFunction& transfer)
//     {
//         Super::Transfer(transfer);
//         transfer.Transfer(m_Enabled, "m_Enabled", kMetaFlagIntegerAsBool);
//         transfer.Align();
//     }
//
//     IMPLEMENT_OBJECT_SERIALIZE(Behaviour)
//
// IMPLEMENT_OBJECT_SERIALIZE instantiates Transfer for the four transfer kinds, so that
// subclasses in other files can call Super::Transfer, and defines the four virtual operations;
// the type-tree one opens the root node "Base" with the class name around the transfer.
#define IMPLEMENT_OBJECT_SERIALIZE(CLASS)                                                  \
    template void CLASS::Transfer<::StreamedBinaryWrite>(::StreamedBinaryWrite&);          \
    template void CLASS::Transfer<::StreamedBinaryRead>(::StreamedBinaryRead&);            \
    template void CLASS::Transfer<::RemapPPtrTransfer>(::RemapPPtrTransfer&);              \
    template void CLASS::Transfer<::GenerateTypeTree>(::GenerateTypeTree&);                \
    void CLASS::TransferWrite(::StreamedBinaryWrite& transfer) { Transfer(transfer); }     \
    void CLASS::TransferRead(::StreamedBinaryRead& transfer) { Transfer(transfer); }       \
    void CLASS::TransferRemapPPtr(::RemapPPtrTransfer& transfer) { Transfer(transfer); }   \
    void CLASS::GenerateTypeTree(::GenerateTypeTree& transfer)                             \
    {                                                                                      \
        transfer.BeginTransfer("Base", GetClassName().c_str(), this, kNoTransferFlags);   \
        Transfer(transfer);                                                                \
        transfer.EndTransfer();                                                            \
    }
