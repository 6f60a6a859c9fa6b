/*
 * Ties a native asynchronous operation to a managed object that stores its pointer. Creating the
 * managed object hands it one reference to the operation, which the release call gives back later;
 * between the two, the pointer is read from the object whenever a script uses it.
 */
#include "Bindings/Player/AsyncOperationCalls.h"

#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Misc/PreloadManager.h"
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
}

ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation)
{
    MonoManager* manager = GetMonoManagerPtr();
    // Without a manager the class is null, and the overload below deals with that.
    return CreateScriptingAsyncOperation(operation, manager != nullptr ? manager->GetCommonClasses().asyncOperation : nullptr);
}

ScriptingObjectPtr CreateScriptingAsyncOperation(AsyncOperation* operation, ScriptingClassPtr klass)
{
    if (operation == nullptr)
        return nullptr;
    ScriptingObjectPtr managed = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    // If the pointer could not be stored, no managed object will ever give the reference back, so
    // it is dropped here.
    if (!SetScriptingObjectRecord(managed, operation))
    {
        operation->Release();
        return nullptr;
    }
    return managed;
}

// An object without a native operation raises an argument exception, so callers get a usable
// reference.
AsyncOperation& AsyncOperationOfManaged(ScriptingObjectPtr managed)
{
    return *CheckArgumentNotNull(NativeOperation(managed));
}

void ReleaseManagedAsyncOperation(ScriptingObjectPtr managed)
{
    // An object that holds no operation is passed over silently.
    if (AsyncOperation* operation = NativeOperation(managed))
        operation->Release();
}

void SetAsyncOperationPriority(AsyncOperation& operation, int priority)
{
    if (priority < 0)
    {
        ErrorString("Priority can't be set to negative value");
        // Clamped after logging, so -5 is still applied, as 0.
        priority = 0;
    }
    operation.SetPriority(priority);
}

bool IsLoadingLevel()
{
    PreloadManager* manager = GetPreloadManagerPtr();
    // Without a preload manager nothing can be loading, so the answer is false.
    return manager != nullptr && manager->IsLoadingOrQueued();
}
