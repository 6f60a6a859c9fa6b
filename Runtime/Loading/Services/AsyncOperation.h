#pragma once

#include <atomic>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Scene/DelayedCallManager.h"

class Object;

// Work that finishes later than the call that started it. Shared by its creator, the
// background-loading queue, a waiting coroutine and its managed object, so it is held by an
// atomic reference count: the creator holds the first reference, every other holder takes its
// own, and the last release deletes it. One slot holds the continuation of the one coroutine
// that waits for it; the slot is touched on the main thread only.
//
//     AsyncOperation* operation = TAMSO_NEW(SomeOperation, kMemAsyncOperation)();
//     ... hand it on, each holder Retain()s ...
//     operation->Release();
class AsyncOperation
{
public:
    AsyncOperation() = default;
    // Only the last Release deletes an operation.
    virtual ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    // Full barriers; the release that reaches 0 deletes the operation. Never pass null.
    void Retain();
    void Release();

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool) {}

    // The behaviour is kept by instance ID (0 for null), so that its destruction is noticed.
    // All null clears the slot without calling anything.
    void SetCoroutineCallback(DelayedFunction* callback, Object* behaviour, void* userData, CleanupUserData* cleanup);
    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    // Continues the waiting coroutine when its behaviour still exists, then cleans its record
    // up in any case and empties the slot. Nothing when nobody waits.
    void InvokeCoroutine();
    // Cleans the waiting coroutine's record up and empties the slot without continuing it.
    void CleanupCoroutine();

private:
    std::atomic<int> m_ReferenceCount{1};
    DelayedFunction* m_CoroutineCallback = nullptr;
    CleanupUserData* m_CoroutineCleanup = nullptr;
    void* m_CoroutineUserData = nullptr;
    int m_CoroutineBehaviour = 0;
};

// The label every operation is allocated and freed with.
inline constexpr MemLabelId kMemAsyncOperation = kMemManager;

// An operation of the background-loading queue: a background part run on the loading thread
// and an optional main-thread part run inside a frame. Its result fields are written before
// the done flag, with a full barrier between, so that a thread that sees done sees the result.
class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() override { return m_Done.load(std::memory_order_seq_cst); }
    float GetProgress() override { return m_Progress.load(std::memory_order_relaxed); }
    int GetPriority() override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }

    // Loading thread: the background part.
    virtual void Perform() = 0;
    // Main thread, after Perform, when HasIntegrateMainThread says so.
    virtual void IntegrateMainThread() {}
    virtual bool HasIntegrateMainThread() { return false; }
    // The queue must finish this operation within the current frame.
    virtual bool MustCompleteNextFrame() { return false; }

protected:
    // Progress first, then the done flag after a full barrier.
    void Complete(float progress);

    std::atomic<int> m_Priority{0};
    std::atomic<bool> m_Done{false};
    std::atomic<float> m_Progress{0.0f};  // written on the loading thread, read on any
};

// Lets coroutines that yield an operation wait for it to finish: a step of the player's start-up
// once the scripting runtime runs.
void InstallCoroutineOperationWaits();
