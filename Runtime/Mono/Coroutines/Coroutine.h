#pragma once

#include <atomic>

#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Mono/Invocation/ScriptDelayedCalls.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Utilities/Seam.h"

class AsyncOperation;
class MonoBehaviour;
class Object;
class WWW;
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
    AsyncOperation* asyncOperation = nullptr;

    bool IsInList() const { return listNode.IsInList(); }
};

// Starts a coroutine and runs its first step: the record when it is now suspended, else null (it
// finished or stopped in that step and is gone).
Coroutine* CreateCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethod* method);

// The managed Coroutine object of a record; null for null.
ScriptingObjectPtr CreateManagedCoroutine(Coroutine* coroutine);
// The managed object's finalizer: deletes a finished record, or lets it delete itself later.
void ReleaseManagedCoroutine(Coroutine* coroutine);
// How the record a managed Coroutine holds goes (ScriptRecordOwner.h).
struct ManagedCoroutineRelease
{
    void operator()(Coroutine* coroutine) const { ReleaseManagedCoroutine(coroutine); }
};

// The continuation every waiter is given: the next step when the object is still the record's
// component, else "Coroutine continue failure".
void ContinueCoroutine(Object* object, void* coroutine);
// The cleanup given with every continuation.
void ReleaseCoroutine(void* coroutine);
// Takes the record out of its component; what it waits on lets go of it.
void StopCoroutineRecord(Coroutine* coroutine);
// Whether the record was made by a method of that name (a C string).
bool CoroutineHasMethodName(void* coroutine, void* name);

// What a coroutine that yields one of the player's asynchronous operations (the native object of a
// managed AsyncOperation) waits on; the loading code registers it at start-up. While none is
// registered such a yield waits one frame.
class ICoroutineOperationWaits
{
public:
    virtual bool IsOperationDone(AsyncOperation& operation) = 0;
    // Whether another coroutine already waits for the operation.
    virtual bool HasWaitingCoroutine(AsyncOperation& operation) = 0;
    // When the operation completes it continues the coroutine (ContinueCoroutine) while the
    // coroutine's behaviour exists, then gives the continuation's reference back (ReleaseCoroutine).
    virtual void ResumeWhenDone(AsyncOperation& operation, Coroutine& coroutine) = 0;
    // Empties the operation's slot without continuing anything.
    virtual void ForgetWaitingCoroutine(AsyncOperation& operation) = 0;
    virtual void RetainOperation(AsyncOperation& operation) = 0;
    virtual void ReleaseOperation(AsyncOperation& operation) = 0;

protected:
    ~ICoroutineOperationWaits() = default;
};
template<> Seam<ICoroutineOperationWaits> Seams::Slot<ICoroutineOperationWaits>;

// What a coroutine that yields a download (the native object of a managed WWW) waits on; the
// download code registers it at start-up. While none is registered such a yield ends the step
// without a continuation.
class ICoroutineDownloadWaits
{
public:
    // A per-frame poll of the coroutine's behaviour continues it once the download is done; the
    // poll holds the continuation's reference and a reference to the download.
    virtual void ResumeWhenDownloaded(WWW& download, Coroutine& coroutine) = 0;
    // Ends the polls of the behaviour's coroutines made by a method of that name; every poll of
    // the behaviour without a name.
    virtual void CancelDownloadPolls(int behaviourInstanceID, const char* methodName) = 0;

protected:
    ~ICoroutineDownloadWaits() = default;
};
template<> Seam<ICoroutineDownloadWaits> Seams::Slot<ICoroutineDownloadWaits>;

