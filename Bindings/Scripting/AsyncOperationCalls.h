#pragma once

class AsyncOperation;

// Hand-written bodies of the internal calls of Bindings/Scripting/AsyncOperation.bindings; the
// handles themselves are in Bindings/Scripting/AsyncOperationConversion.h.

// A negative priority is logged and stored as 0.
void SetAsyncOperationPriority(AsyncOperation& operation, int priority);
