#pragma once

#include "Runtime/Serialize/TransferFunctions.h"

// One transfer function per Object subclass drives all four Object transfer operations.
//
// In the class, after TAMSO_OBJECT_CLASS:
//
//     class Behaviour : public Component
//     {
//         TAMSO_OBJECT_CLASS(Behaviour, Component)
//         DECLARE_OBJECT_SERIALIZE()
//         ...
//     };
//
// In its .cpp, after the definition of the transfer function:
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
// DECLARE_OBJECT_SERIALIZE, like TAMSO_OBJECT_CLASS, ends with "private:".
#define DECLARE_OBJECT_SERIALIZE()                                            \
public:                                                                       \
    template<class TransferFunction>                                          \
    void Transfer(TransferFunction& transfer);                                \
    void TransferWrite(StreamedBinaryWrite& transfer) override;               \
    void TransferRead(StreamedBinaryRead& transfer) override;                 \
    void TransferRemapPPtr(RemapPPtrTransfer& transfer) override;             \
    void GenerateTypeTree(::GenerateTypeTree& transfer) override;             \
                                                                              \
private:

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
