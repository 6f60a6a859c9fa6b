#pragma once

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

class StreamedBinaryWrite;
class StreamedBinaryRead;
class RemapPPtrTransfer;
class GenerateTypeTree;

// The serialized fields of a managed script instance, base classes first, in each transfer kind.
// Binary transfers move the values between the stream and managed memory; the remap walk offers
// every engine-object reference to the transfer's functor; type trees get one node per field.
// Null fields of native-backed classes, of nested serializable classes and of lists are filled
// with new objects by every kind.
void TransferScriptInstance(StreamedBinaryWrite& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass);
void TransferScriptInstance(StreamedBinaryRead& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass);
void TransferScriptInstance(RemapPPtrTransfer& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass);
void TransferScriptInstance(GenerateTypeTree& transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass);

// The managed wrapper of the object with that instance ID, loading it when needed; null for 0 and
// for objects that cannot be had. Threaded: the instance-ID table is consulted under the
// object-lifetime mutex and missing objects are read through the loading thread's path.
ScriptingObjectPtr ScriptingWrapperForInstanceID(int instanceID, bool threaded);
