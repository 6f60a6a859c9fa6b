#pragma once

#include <atomic>

#include "Runtime/Mono/ScriptDelayedCalls.h"
#include "Runtime/Mono/ScriptingHandles.h"
#include "Runtime/Scene/IntrusiveList.h"

class MonoBehaviour;
class Object;
struct ScriptingMethod;

// One coroutine of a script component: a managed enumerator stepped with MoveNext, whose Current
// tells when the next step runs. It is held by reference count: the creator while it starts, a
// running step, and exactly one continuation while it is suspended (a delayed call, the coroutine
// it waits for, an asynchronous operation or a download poll). A managed Coroutine object that
// points to it keeps the finished record until the object is finalized.
struct Coroutine
{
    ListNode<Coroutine> listNode{this};
    ScriptingObjectPtr enumerator = nullptr;
    ScriptingGCHandle handle = 0;
    // The method that made the enumerator, for StopCoroutine by name; null from an enumerator.
    ScriptingMethod* method = nullptr;
    ScriptingMethod* moveNext = nullptr;
    ScriptingMethod* current = nullptr;
    // Null once stopped.
    MonoBehaviour* behaviour = nullptr;
    std::atomic<int> refCount{1};
    bool isReferencedByManagedObject = false;
    bool done = false;
    // The coroutine waiting for this one to finish, and the one this one waits for.
    Coroutine* waiter = nullptr;
    Coroutine* waitingOn = nullptr;
    void* asyncOperation = nullptr;

    bool IsInList() const { return listNode.IsInList(); }
};

// Starts a coroutine and runs its first step: the record when it is now suspended, else null (it
// finished or stopped in that step and is gone).
Coroutine* CreateCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethod* method);

// The managed Coroutine object of a record; null for null.
ScriptingObjectPtr CreateManagedCoroutine(Coroutine* coroutine);
// The managed object's finalizer: deletes a finished record, or lets it delete itself later.
void ReleaseManagedCoroutine(Coroutine* coroutine);

// The continuation every waiter is given: the next step when the object is still the record's
// component, else "Coroutine continue failure".
void ContinueCoroutine(Object* object, void* coroutine);
// The cleanup given with every continuation.
void ReleaseCoroutine(void* coroutine);
// Takes the record out of its component; what it waits on lets go of it.
void StopCoroutineRecord(Coroutine* coroutine);
// Whether the record was made by a method of that name (a C string).
bool CoroutineHasMethodName(void* coroutine, void* name);

// What coroutines wait on in the loading and download code, installed by that code; while a
// service is missing a yield of its kind waits one frame.
struct CoroutineWaitServices
{
    // Asynchronous operations: the native pointer of a managed AsyncOperation.
    bool (*isOperationDone)(void* operation);
    bool (*hasCoroutineCallback)(void* operation);
    void (*setCoroutineCallback)(void* operation, DelayedFunction* callback, Object* behaviour, void* userData,
                                 CleanupUserData* cleanup);
    void (*retainOperation)(void* operation);
    void (*releaseOperation)(void* operation);

    // Downloads: the native pointer of a managed WWW. The poll is a per-frame delayed call of the
    // behaviour with the check below; its user data names the waiting coroutine.
    void (*scheduleCoroutineResume)(void* download, DelayedFunction* continuation, Object* behaviour, void* coroutine,
                                    CleanupUserData* cleanup);
    DelayedFunction* downloadCheck;
    void* (*coroutineOfDownloadCheck)(void* checkUserData);
};
void SetCoroutineWaitServices(const CoroutineWaitServices& services);
const CoroutineWaitServices& GetCoroutineWaitServices();
