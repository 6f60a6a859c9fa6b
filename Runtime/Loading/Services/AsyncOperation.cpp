/*
 * Counts the references to an operation and keeps its single slot for a waiting coroutine. The
 * coroutine runtime reaches operations through the adapter installed at the end, which fills the
 * slot with SetCoroutineCallback. InvokeCoroutine later resumes the coroutine, or CleanupCoroutine
 * drops it; both empty the slot first, so a stored cleanup runs at most once per wait.
 */
#include "Runtime/Loading/Services/AsyncOperation.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/Coroutines/Coroutine.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Utilities/Seam.h"

AsyncOperation::~AsyncOperation() = default;

void AsyncOperation::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_seq_cst);
}

// fetch_sub returns the count before the subtraction: from 2 it returns 2 and the object stays,
// from 1 it returns 1 and this caller deletes it. The caller must not touch the operation
// afterwards.
void AsyncOperation::Release()
{
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        TAMSO_DELETE(this, kMemAsyncOperation);
}

// A wait already in the slot is overwritten without its cleanup being called.
void AsyncOperation::SetCoroutineCallback(DelayedFunction* callback, Object* behaviour, void* userData,
                                          CleanupUserData* cleanup)
{
    m_CoroutineCallback = callback;
    m_CoroutineBehaviour = behaviour != nullptr ? behaviour->GetInstanceID() : 0;
    m_CoroutineUserData = userData;
    m_CoroutineCleanup = cleanup;
}

void AsyncOperation::InvokeCoroutine()
{
    DelayedFunction* const callback = m_CoroutineCallback;
    if (callback == nullptr)
        return;
    CleanupUserData* const cleanup = m_CoroutineCleanup;
    void* const userData = m_CoroutineUserData;
    Object* const behaviour = PPtrToObject(m_CoroutineBehaviour);
    // The slot is emptied before the callback because the resumed coroutine may wait on this
    // operation again, and clearing afterwards would erase that new wait. From here on only locals
    // are used, so the callback may even drop the last reference.
    SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
    if (behaviour != nullptr)
        callback(behaviour, userData);
    if (cleanup != nullptr)
        cleanup(userData);
}

void AsyncOperation::CleanupCoroutine()
{
    if (m_CoroutineCallback == nullptr)
        return;
    CleanupUserData* const cleanup = m_CoroutineCleanup;
    void* const userData = m_CoroutineUserData;
    SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
    if (cleanup != nullptr)
        cleanup(userData);
}

void PreloadManagerOperation::Complete(float progress)
{
    m_Progress.store(progress, std::memory_order_seq_cst);
    m_Done.store(true, std::memory_order_seq_cst);
}

namespace
{
// What a coroutine that yields an operation waits on.
class CoroutineOperationWaits final : public ICoroutineOperationWaits
{
public:
    bool IsOperationDone(AsyncOperation& operation) override { return operation.IsDone(); }
    bool HasWaitingCoroutine(AsyncOperation& operation) override { return operation.HasCoroutineCallback(); }
    void ResumeWhenDone(AsyncOperation& operation, Coroutine& coroutine) override
    {
        operation.SetCoroutineCallback(&ContinueCoroutine, coroutine.behaviour, &coroutine, &ReleaseCoroutine);
    }
    // Unlike CleanupCoroutine, this empties the slot without running ReleaseCoroutine.
    void ForgetWaitingCoroutine(AsyncOperation& operation) override
    {
        operation.SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
    }
    void RetainOperation(AsyncOperation& operation) override { operation.Retain(); }
    void ReleaseOperation(AsyncOperation& operation) override { operation.Release(); }
};

CoroutineOperationWaits s_CoroutineOperationWaits;
}

void InstallCoroutineOperationWaits()
{
    Seams::Set<ICoroutineOperationWaits>(&s_CoroutineOperationWaits);
}
