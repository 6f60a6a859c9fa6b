#pragma once

#include "Runtime/Serialize/Transfer/TransferOptions.h"

// One transfer function per Object subclass drives all four Object transfer operations. This
// header declares them and names the four transfer kinds only; the transfer functions
// themselves, and the macro that instantiates a class's transfer for them, are in
// TransferFunctions.h, which the class's .cpp includes. The option and flag words come along,
// for the flags a class declares its fields with.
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
// DECLARE_OBJECT_SERIALIZE, like TAMSO_OBJECT_CLASS, ends with "private:".
class StreamedBinaryWrite;
class StreamedBinaryRead;
class RemapPPtrTransfer;
class GenerateTypeTree;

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
