#include "Runtime/Mono/Coroutines/Coroutine.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

template<> constinit Seam<ICoroutineOperationWaits> Seams::Slot<ICoroutineOperationWaits>{"ICoroutineOperationWaits", SeamNeed::kRequired};
template<> constinit Seam<ICoroutineDownloadWaits> Seams::Slot<ICoroutineDownloadWaits>{"ICoroutineDownloadWaits", SeamNeed::kRequired};

namespace
{
// Modes of the delayed calls a coroutine waits on.
const int kNextFrameMode = kDelayedCallAfterUpdate | kDelayedCallNextFrame;
const int kFixedStepMode = kDelayedCallFixedStep;
const int kEndOfFrameMode = kDelayedCallEndOfFrame;

const SeamListing s_CoroutineSeams{Seams::Slot<ICoroutineOperationWaits>, Seams::Slot<ICoroutineDownloadWaits>};

// The managed Coroutine object is finalized on the runtime's finalizer thread: the hand-over of
// a finished record between it and the main thread happens under this lock.
Mutex& RecordLifetimeMutex()
{
    static Mutex s_Mutex;
    return s_Mutex;
}

const CommonScriptingClasses& CommonClasses()
{
    return GetScriptingManager().GetCommonClasses();
}

void DeleteRecord(Coroutine* coroutine)
{
    TAMSO_DELETE(coroutine, kMemMono);
}

// The continuation as a delayed call of the component; the caller took the call's reference.
void ScheduleContinuation(Coroutine& coroutine, float delay, int mode)
{
    ScheduleDelayedCall(&ContinueCoroutine, PPtr<Object>(coroutine.behaviour), delay, &coroutine, 0.0f, &ReleaseCoroutine, mode);
}

void WaitForDelayedCall(Coroutine& coroutine, float delay, int mode)
{
    ++coroutine.refCount;
    ScheduleContinuation(coroutine, delay, mode);
}

bool IsInstanceOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return base != nullptr && ScriptingClassIsSubclassOf(klass, base);
}

template<class T>
T FirstField(ScriptingObjectPtr object)
{
    void* field = GetScriptingObjectFirstField(object);
    T value{};
    if (field != nullptr)
        std::memcpy(&value, field, sizeof(T));
    return value;
}

void WaitForCoroutine(Coroutine& coroutine, Coroutine* other)
{
    if (other == nullptr)
        return;
    if (other->done)
    {
        ContinueCoroutine(coroutine.behaviour, &coroutine);
        return;
    }
    if (other->waiter != nullptr)
    {
        TAMSO_LOG_ENTRY("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for "
                        "another coroutine!",
                        kLog, coroutine.behaviour->GetInstanceID());
        return;
    }
    ++coroutine.refCount;
    other->waiter = &coroutine;
    coroutine.waitingOn = other;
}

void WaitForOperation(Coroutine& coroutine, AsyncOperation& operation, ICoroutineOperationWaits& waits)
{
    ++coroutine.refCount;
    if (waits.IsOperationDone(operation))
    {
        ScheduleContinuation(coroutine, 0.0f, kNextFrameMode);
        return;
    }
    if (waits.HasWaitingCoroutine(operation))
    {
        ErrorStringWithID("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                          "operation can only be yielded once.",
                          coroutine.behaviour->GetInstanceID());
        ScheduleContinuation(coroutine, 0.0f, kNextFrameMode);
        return;
    }
    waits.ResumeWhenDone(operation, coroutine);
    coroutine.asyncOperation = &operation;
    waits.RetainOperation(operation);
}

void HandleCoroutineYield(Coroutine& coroutine, ScriptingObjectPtr yielded)
{
    const CommonScriptingClasses& common = CommonClasses();
    const ScriptingClassPtr klass = GetScriptingObjectClass(yielded);
    if (IsInstanceOf(klass, common.waitForSeconds))
    {
        WaitForDelayedCall(coroutine, FirstField<float>(yielded), kNextFrameMode);
        return;
    }
    if (IsInstanceOf(klass, common.waitForFixedUpdate))
    {
        WaitForDelayedCall(coroutine, 0.0f, kFixedStepMode);
        return;
    }
    if (IsInstanceOf(klass, common.waitForEndOfFrame))
    {
        WaitForDelayedCall(coroutine, 0.0f, kEndOfFrameMode);
        return;
    }
    if (IsInstanceOf(klass, common.coroutine))
    {
        WaitForCoroutine(coroutine, static_cast<Coroutine*>(FindScriptingObjectRecord(yielded)));
        return;
    }
    if (IsInstanceOf(klass, common.www))
    {
        WWW* const download = static_cast<WWW*>(FindScriptingObjectRecord(yielded));
        ICoroutineDownloadWaits* const waits = Seams::Get<ICoroutineDownloadWaits>();
        if (download == nullptr || waits == nullptr)
            return;
        ++coroutine.refCount;
        waits->ResumeWhenDownloaded(*download, coroutine);
        return;
    }
    if (IsInstanceOf(klass, common.asyncOperation))
    {
        ICoroutineOperationWaits* const waits = Seams::Get<ICoroutineOperationWaits>();
        AsyncOperation* const operation = waits != nullptr ? static_cast<AsyncOperation*>(FindScriptingObjectRecord(yielded)) : nullptr;
        if (operation != nullptr)
        {
            WaitForOperation(coroutine, *operation, *waits);
            return;
        }
    }
    WaitForDelayedCall(coroutine, 0.0f, kNextFrameMode);
}

void ProcessCoroutineCurrent(Coroutine& coroutine)
{
    ScriptingInvocationNoArgs current(coroutine.current);
    current.object = coroutine.enumerator;
    current.logContext = coroutine.behaviour->GetInstanceID();
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr yielded = current.Invoke(&exception);
    if (exception != nullptr || coroutine.behaviour == nullptr)
        return;
    if (yielded == nullptr)
        WaitForDelayedCall(coroutine, 0.0f, kNextFrameMode);
    else
        HandleCoroutineYield(coroutine, yielded);
}

void RunCoroutineStep(Coroutine& coroutine)
{
    ++coroutine.refCount;
    ScriptingInvocationNoArgs moveNext(coroutine.moveNext);
    moveNext.object = coroutine.enumerator;
    moveNext.logContext = coroutine.behaviour != nullptr ? coroutine.behaviour->GetInstanceID() : 0;
    ScriptingObjectPtr exception = nullptr;
    const bool keepRunning = moveNext.InvokeReturningBool(&exception);

    const int holders = coroutine.refCount;
    ReleaseCoroutine(&coroutine);
    if (holders == 1 || exception != nullptr)
        return;
    if (keepRunning)
    {
        if (coroutine.behaviour != nullptr)
            ProcessCoroutineCurrent(coroutine);
        return;
    }
    if (Coroutine* waiter = coroutine.waiter)
    {
        waiter->waitingOn = nullptr;
        coroutine.waiter = nullptr;
        if (waiter->behaviour != nullptr)
            RunCoroutineStep(*waiter);
        ReleaseCoroutine(waiter);
    }
}
}

Coroutine* CreateCoroutine(MonoBehaviour& behaviour, ScriptingObjectPtr enumerator, ScriptingMethod* method)
{
    const CommonScriptingClasses& common = CommonClasses();
    ScriptingMethod* moveNext = nullptr;
    ScriptingMethod* current = nullptr;
    if (enumerator != nullptr && common.iEnumeratorMoveNext != nullptr && common.iEnumeratorGetCurrent != nullptr)
    {
        moveNext = GetVirtualScriptingMethod(enumerator, common.iEnumeratorMoveNext);
        current = GetVirtualScriptingMethod(enumerator, common.iEnumeratorGetCurrent);
    }
    if (moveNext == nullptr || current == nullptr)
    {
        const EngineString text = method != nullptr
                                      ? FormatString("Coroutine '%s' couldn't be started!", GetScriptingMethodName(method))
                                      : EngineString("Coroutine couldn't be started!");
        TAMSO_LOG_ENTRY(text.c_str(), kLog, behaviour.GetInstanceID());
        return nullptr;
    }

    Coroutine* coroutine = TAMSO_NEW(Coroutine, kMemMono)();
    coroutine->enumerator = enumerator;
    coroutine->handle = ScriptingGCHandleNew(enumerator);
    coroutine->method = method;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->behaviour = &behaviour;
    behaviour.GetCoroutines().PushFront(coroutine->listNode);

    RunCoroutineStep(*coroutine);
    const int holders = coroutine->refCount;
    ReleaseCoroutine(coroutine);
    return holders >= 2 ? coroutine : nullptr;
}

ScriptingObjectPtr CreateManagedCoroutine(Coroutine* coroutine)
{
    const ScriptingClassPtr klass = coroutine != nullptr ? CommonClasses().coroutine : nullptr;
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectPtr managed = ScriptingObjectNew(klass);
    if (!ScriptRecordOwner<Coroutine, ManagedCoroutineRelease>::Give(managed, ScriptRecordOwner<Coroutine, ManagedCoroutineRelease>::Owned(coroutine)))
        return nullptr;
    coroutine->isReferencedByManagedObject = true;
    return managed;
}

void ReleaseManagedCoroutine(Coroutine* coroutine)
{
    Mutex::AutoLock lock(RecordLifetimeMutex());
    if (coroutine == nullptr || !coroutine->isReferencedByManagedObject)
        return;
    if (coroutine->refCount != 0)
    {
        coroutine->isReferencedByManagedObject = false;
        return;
    }
    if (coroutine->IsInList())
    {
        ErrorString("coroutine->IsInList()");
        coroutine->listNode.RemoveFromList();
    }
    DeleteRecord(coroutine);
}

void ContinueCoroutine(Object* object, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (object != nullptr && object == static_cast<Object*>(coroutine->behaviour))
        RunCoroutineStep(*coroutine);
    else
        ErrorString("Coroutine continue failure");
}

void ReleaseCoroutine(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    Mutex::AutoLock lock(RecordLifetimeMutex());
    if (--coroutine->refCount > 0)
        return;
    coroutine->done = true;
    if (Coroutine* waiter = coroutine->waiter)
    {
        coroutine->waiter = nullptr;
        waiter->waitingOn = nullptr;
        ReleaseCoroutine(waiter);
    }
    if (Coroutine* waitedOn = coroutine->waitingOn)
    {
        waitedOn->waiter = nullptr;
        coroutine->waitingOn = nullptr;
    }
    coroutine->listNode.RemoveFromList();
    ICoroutineOperationWaits* const waits = Seams::Get<ICoroutineOperationWaits>();
    if (AsyncOperation* const operation = coroutine->asyncOperation; operation != nullptr && waits != nullptr)
    {
        waits->ForgetWaitingCoroutine(*operation);
        waits->ReleaseOperation(*operation);
        coroutine->asyncOperation = nullptr;
    }
    ScriptingGCHandleFree(coroutine->handle);
    coroutine->handle = 0;
    coroutine->enumerator = nullptr;
    if (!coroutine->isReferencedByManagedObject)
        DeleteRecord(coroutine);
}

void StopCoroutineRecord(Coroutine* coroutine)
{
    coroutine->listNode.RemoveFromList();
    coroutine->behaviour = nullptr;
    if (Coroutine* waitedOn = coroutine->waitingOn)
    {
        waitedOn->waiter = nullptr;
        coroutine->waitingOn = nullptr;
        ReleaseCoroutine(coroutine);
    }
    else if (coroutine->asyncOperation != nullptr)
    {
        ReleaseCoroutine(coroutine);
    }
}

bool CoroutineHasMethodName(void* coroutine, void* name)
{
    const ScriptingMethod* method = coroutine != nullptr ? static_cast<Coroutine*>(coroutine)->method : nullptr;
    return method != nullptr && std::strcmp(GetScriptingMethodName(method), static_cast<const char*>(name)) == 0;
}
