/*
 * Ties native loading operations to managed handles through a counted record: creation gives the
 * handle one reference, lookup reads the operation back from it, and release drops the reference.
 */
#include "Bindings/Scripting/AsyncOperationConversion.h"

#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"

namespace
{
AsyncOperation* NativeOperation(ScriptingObjectPtr managed)
{
    return ScriptingObjectRecord<AsyncOperation>(managed);
}
}

ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation)
{
    // Without a MonoManager the class is null, which the overload below turns into a null result
    // that still consumes the reference.
    MonoManager* manager = GetMonoManagerPtr();
    return CreateScriptingAsyncOperation(operation, manager != nullptr ? manager->GetCommonClasses().asyncOperation : nullptr);
}

ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation, ScriptingClassPtr klass)
{
    if (operation == nullptr)
        return nullptr;
    // A null class gives a null object, and Give is called all the same, so that Owned takes over
    // the caller's reference on this path too.
    ScriptingObjectPtr managed = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    return CountedScriptRecord<AsyncOperation>::Give(managed, CountedScriptRecord<AsyncOperation>::Owned(operation)) ? managed
                                                                                                                : nullptr;
}

AsyncOperation& AsyncOperationOfManaged(ScriptingObjectPtr managed)
{
    return *CheckArgumentNotNull(NativeOperation(managed));
}

void ReleaseManagedAsyncOperation(ScriptingObjectPtr managed)
{
    CountedScriptRecord<AsyncOperation>::Release(managed);
}
