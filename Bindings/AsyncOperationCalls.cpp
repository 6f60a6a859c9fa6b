/*
 * Connects native asynchronous operations to their managed objects and to the coroutines that wait
 * on them. Creation stores the operation in a new managed object, which then stands for the
 * caller's reference, and the release call gives that reference back. Coroutines handle an
 * operation as an untyped pointer, which the services installed here cast back to its type.
 */
#include "Bindings/AsyncOperationCalls.h"

#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Utilities/Log.h"

namespace
{
AsyncOperation* NativeOperation(ScriptingObjectPtr managed)
{
    return ScriptingObjectRecord<AsyncOperation>(managed);
}

// What a coroutine that yields an operation waits on.
AsyncOperation* Operation(void* operation)
{
    return static_cast<AsyncOperation*>(operation);
}
}

ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation)
{
    MonoManager* manager = GetMonoManagerPtr();
    // Without a manager the class is null, and the overload below then releases the operation and
    // returns null.
    return CreateScriptingAsyncOperation(operation, manager != nullptr ? manager->GetCommonClasses().asyncOperation : nullptr);
}

ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation, ScriptingClassPtr klass)
{
    if (operation == nullptr)
        return nullptr;
    ScriptingObjectPtr managed = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    if (!SetScriptingObjectRecord(managed, operation))
    {
        // No managed object holds the operation now, so its reference is dropped here. After a
        // null result the caller must not release it again.
        operation->Release();
        return nullptr;
    }
    return managed;
}

AsyncOperation& AsyncOperationOfManaged(ScriptingObjectPtr managed)
{
    // The check has to come before the dereference, since the record can be null.
    return *CheckArgumentNotNull(NativeOperation(managed));
}

void ReleaseManagedAsyncOperation(ScriptingObjectPtr managed)
{
    // The record is not cleared, so this must run once per managed object.
    if (AsyncOperation* operation = NativeOperation(managed))
        operation->Release();
}

void SetAsyncOperationPriority(AsyncOperation& operation, int priority)
{
    if (priority < 0)
    {
        // A negative priority is logged but not dropped: -5 is stored as 0.
        ErrorString("Priority can't be set to negative value");
        priority = 0;
    }
    operation.SetPriority(priority);
}

bool IsLoadingLevel()
{
    PreloadManager* manager = GetPreloadManagerPtr();
    return manager != nullptr && manager->IsLoadingOrQueued();
}

void InstallCoroutineOperationWaits()
{
    // Starts from the services already installed, so fields not assigned below keep their values.
    CoroutineWaitServices services = GetCoroutineWaitServices();
    services.isOperationDone = [](void* operation) { return Operation(operation)->IsDone(); };
    services.hasCoroutineCallback = [](void* operation) { return Operation(operation)->HasCoroutineCallback(); };
    services.setCoroutineCallback = [](void* operation, DelayedFunction* callback, Object* behaviour, void* userData,
                                       CleanupUserData* cleanup) {
        Operation(operation)->SetCoroutineCallback(callback, behaviour, userData, cleanup);
    };
    services.retainOperation = [](void* operation) { Operation(operation)->Retain(); };
    services.releaseOperation = [](void* operation) { Operation(operation)->Release(); };
    SetCoroutineWaitServices(services);
}
