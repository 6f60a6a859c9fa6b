#pragma once

#include <type_traits>

#include "Runtime/Mono/FieldTransfer/ScriptFieldRules.h"

class RemapPPtrTransfer;
class GenerateTypeTree;

// The class walk and the array fields call each other; both are instantiated for the four
// transfer kinds in their own files.

// The transfer kinds whose steps differ from the binary ones.
template<class TransferFunction>
constexpr bool kIsRemap = std::is_same_v<TransferFunction, RemapPPtrTransfer>;
template<class TransferFunction>
constexpr bool kIsTypeTree = std::is_same_v<TransferFunction, GenerateTypeTree>;

// Walks the context's class, base classes first.
template<class TransferFunction>
void TransferScriptFields(const ScriptTransferContext& context, TransferFunction& transfer);

// One single-dimension array or List`1 field.
template<class TransferFunction>
void TransferScriptArrayField(const ScriptTransferContext& context, ScriptingFieldPtr field, TransferFunction& transfer);

// Bit 23 of the transfer's options: the object is read on the loading thread.
bool IsThreadedScriptTransfer(unsigned options);

// The message of an enum whose underlying type is neither byte nor int.
void LogUnsupportedScriptEnum(ScriptingClassPtr enumClass, ScriptingFieldPtr field, ScriptingClassPtr walkedClass);
