#pragma once

#include <atomic>

#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

class PreloadManagerOperation;

// Runs the background-loading queue: level loads, asset-bundle work and unused-asset unloads.
// The loading thread "TamsoPreload" takes the queued operation of highest priority (the
// earliest among equals), runs its background part while it holds the integration mutex, and
// waits on the integration semaphore while the main thread runs the operation's main-thread
// part. The main thread integrates what the loading thread read within a per-frame budget set
// by the background-loading priority, finishes processed operations (continuing their
// coroutines) and can complete everything synchronously.
//
// Locks: the integration mutex before the queue mutex; the main thread never holds the queue
// mutex while it waits for anything.
class PreloadManager
{
public:
    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference on the operation.
    void AddToQueue(PreloadManagerOperation* operation);
    // True while the loading thread works on an operation or one is queued.
    bool IsLoadingOrQueued();

    // The player loop's step: everything when a queued or current operation must complete
    // this frame, else one single step.
    void UpdatePreloading();
    void UpdatePreloadingSingleStep(bool forceIntegrate);
    // Returns when nothing is loading or queued. An operation held back by its scene
    // activation is forced through, with a warning, instead of waiting for ever.
    void CompleteAllOperations();

    // The main thread keeps the loading thread out of the object tables; while it waits it
    // serves the loading thread's integration requests.
    void LockIntegration();
    void UnlockIntegration();

    // Stops the loading thread (forcing a waiting main-thread part through) and drops every
    // operation; queued ones are released without continuing their coroutines.
    void Stop();

    // The background-loading priority (ThreadPriority values): only a running thread takes a
    // new one; every start of the thread begins below normal.
    void SetThreadPriority(int priority);
    int GetThreadPriority() const;
    // The main thread's integration budget per frame for a priority, in seconds.
    static float GetIntegrationBudget(int priority);

    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    // A finished background part waits for its operation's scene activation.
    bool IsWaitingForSceneActivation();

    static constexpr size_t kStackSize = 0x80000;
    static constexpr int kProcessor = 1;

private:
    static void* LoadingThreadMain(void* self);
    void RunLoadingThread();
    // The queued operation of highest priority, taken out of the queue; null when it is empty.
    PreloadManagerOperation* TakeNextOperation();
    void StartThread();
    void FinishProcessedOperations();

    Thread m_Thread;
    Semaphore m_IntegrationSemaphore;
    Mutex m_QueueMutex;
    Mutex m_IntegrationMutex;
    dynamic_array<PreloadManagerOperation*> m_Queue;
    dynamic_array<PreloadManagerOperation*> m_Processed;
    PreloadManagerOperation* m_Current = nullptr;
    std::atomic<PreloadManagerOperation*> m_Integrating{nullptr};
    ScriptingDomainPtr m_Domain = nullptr;
    bool m_Stopping = false;  // main thread: no thread start while stopping
};

// Created on first use.
PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerPtr();
// Stops the thread, then deletes the manager.
void DestroyPreloadManager();
// Registers the preload manager's step of every assembly reload: it finishes every queued
// operation, then stops its loading thread (nothing while there is no manager). A step of the
// player's scripting start-up.
void InstallPreloadAssemblyReloadStep();
