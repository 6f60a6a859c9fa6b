/*
 * Corrects a script's priority before the native operation sees it, so -3 logs an error and
 * arrives as 0.
 */
#include "Bindings/Scripting/AsyncOperationCalls.h"

#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Utilities/Log.h"

void SetAsyncOperationPriority(AsyncOperation& operation, int priority)
{
    if (priority < 0)
    {
        ErrorString("Priority can't be set to negative value");
        priority = 0;
    }
    operation.SetPriority(priority);
}
