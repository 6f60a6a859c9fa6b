/*
 * Passes operations between the main thread and one loading thread. An operation moves from
 * m_Queue to m_Current, through m_Integrating if it has a main-thread part, and ends in
 * m_Processed, from which the main thread continues its coroutine and drops the queue's reference.
 * The main thread must keep calling UpdatePreloadingSingleStep: it starts the thread, integrates
 * loaded objects and signals the semaphore the loading thread waits on. That is why each loop that
 * waits for the loading thread, even the one in Stop, keeps stepping.
 */
#include "Runtime/Loading/PreloadManager.h"

#include <pthread.h>
#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Host/MonoRuntime.h"
#include "Runtime/Serialize/Files/PersistentManager.h"
#include "Runtime/Shaders/Procedural/SubstanceSystem.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// AddToQueue does not wake the loading thread, so a new operation can wait about this long before
// an idle thread takes it.
constexpr double kEmptyQueuePollSeconds = 0.1;
constexpr double kCompleteIdleSeconds = 0.02;
constexpr double kLockIntegrationPollSeconds = 0.004;
constexpr double kStopPollSeconds = 0.01;

OwnedPtr<PreloadManager, kMemManager> s_PreloadManager;

typedef dynamic_array<PreloadManagerOperation*> OperationList;
// The queue and the processed list grow on either thread and are emptied by swapping them with a
// local list; the swap exchanges labels too, so every such list carries this one, never a
// thread's temporary label.
constexpr MemLabelId kSharedListLabel = kMemManager;
}

PreloadManager::PreloadManager() : m_Queue(kSharedListLabel), m_Processed(kSharedListLabel)
{
    m_Thread.SetName("TamsoPreload");
}

PreloadManager::~PreloadManager()
{
    // The loading thread works on this object's members, so it must have exited before they are
    // destroyed.
    Stop();
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    Mutex::AutoLock lock(m_QueueMutex);
    // Balanced by the Release in FinishProcessedOperations, or in Stop for an operation that never
    // ran.
    operation->Retain();
    m_Queue.push_back(operation);
}

bool PreloadManager::IsLoadingOrQueued()
{
    // The mutex counts whichever thread holds it, so this is also true between LockIntegration and
    // UnlockIntegration.
    if (m_IntegrationMutex.IsLocked())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    // m_Current covers the time in which an operation waits for its main-thread part, when the
    // integration mutex is free.
    return m_Current != nullptr || !m_Queue.empty();
}

void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        // The scope ends before the step below, which locks the queue mutex itself.
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete |= operation->MustCompleteNextFrame();
        if (m_Current != nullptr)
            mustComplete |= m_Current->MustCompleteNextFrame();
    }
    if (mustComplete)
        CompleteAllOperations();
    else
        UpdatePreloadingSingleStep(false);
}

void PreloadManager::UpdatePreloadingSingleStep(bool forceIntegrate)
{
    bool startThread = false;
    // Stop steps through here as well; without the m_Stopping test, a thread that had just quit
    // would be started again for the operations still queued.
    if (!m_Stopping && !m_Thread.IsRunning())
    {
        Mutex::AutoLock lock(m_QueueMutex);
        startThread = !m_Queue.empty();
    }
    if (startThread)
        StartThread();

    Texture2D::UploadQueuedTextures();
    // Only while the shut-down stops the manager are waiting generation requests dropped: a
    // forced integration of a level load still generates the level's materials.
    if (SubstanceSystem* substances = GetSubstanceSystemPtr(); substances != nullptr && !substances->IsIdle())
        UpdateSubstanceGeneration(substances, m_Stopping);
    if (PersistentManager* persistentManager = GetPersistentManager())
        persistentManager->IntegrateThreadedObjects(GetIntegrationBudget(GetThreadPriority()));

    PreloadManagerOperation* integrating = m_Integrating.load(std::memory_order_seq_cst);
    if (integrating != nullptr && (integrating->GetAllowSceneActivation() || forceIntegrate))
    {
        // Cleared before the call, so a nested step made from inside the integration cannot run
        // the same operation twice, and before the signal, after which the loading thread may
        // store its next operation here.
        m_Integrating.store(nullptr, std::memory_order_seq_cst);
        integrating->IntegrateMainThread();
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_IntegrationSemaphore.Signal();
    }
    // The operation integrated above reaches m_Processed only once the loading thread has woken,
    // so it is often finished in a later step.
    FinishProcessedOperations();
}

bool PreloadManager::IsWaitingForSceneActivation()
{
    PreloadManagerOperation* integrating = m_Integrating.load(std::memory_order_seq_cst);
    return integrating != nullptr && !integrating->GetAllowSceneActivation();
}

// Must not be called between LockIntegration and UnlockIntegration: the held mutex keeps
// IsLoadingOrQueued true and the loop would not end.
void PreloadManager::CompleteAllOperations()
{
    while (IsLoadingOrQueued())
    {
        const bool heldBack = IsWaitingForSceneActivation();
        if (heldBack)
            WarningString("A load that must complete now activates an earlier asynchronous level load whose scene activation is not allowed.");
        UpdatePreloadingSingleStep(heldBack);
        PersistentManager* persistentManager = GetPersistentManager();
        // Sleeps only when no loaded objects wait, so that integration goes on without pauses.
        if (persistentManager == nullptr || !persistentManager->HasThreadLoadedObjects())
            Thread::Sleep(kCompleteIdleSeconds);
    }
}

void PreloadManager::LockIntegration()
{
    // A blocking lock could deadlock, since the loading thread holds this mutex during Perform,
    // which may itself wait for the main thread to integrate objects.
    while (!m_IntegrationMutex.TryLock())
    {
        UpdatePreloadingSingleStep(false);
        Thread::Sleep(kLockIntegrationPollSeconds);
    }
}

void PreloadManager::UnlockIntegration()
{
    m_IntegrationMutex.Unlock();
}

void PreloadManager::Stop()
{
    m_Stopping = true;
    m_Thread.SignalQuit();
    while (m_Thread.IsRunning())
    {
        // Forced, because the thread may be blocked on the semaphore for a level whose activation
        // is not allowed and would otherwise never see the quit signal.
        UpdatePreloadingSingleStep(true);
        Thread::Sleep(kStopPollSeconds);
    }
    m_Thread.WaitForExit();
    // Catches operations the thread processed after the last step of the loop; their coroutines
    // still continue.
    FinishProcessedOperations();

    OperationList dropped(kSharedListLabel);
    {
        Mutex::AutoLock lock(m_QueueMutex);
        dropped.swap(m_Queue);
        m_Processed.clear();
        m_Domain = nullptr;
    }
    // From here a later step may start the thread again for new operations.
    m_Stopping = false;
    for (PreloadManagerOperation* operation : dropped)
    {
        operation->CleanupCoroutine();
        operation->Release();
    }
}

void PreloadManager::SetThreadPriority(int priority)
{
    m_Thread.SetPriority(priority);
}

int PreloadManager::GetThreadPriority() const
{
    return m_Thread.GetPriority();
}

// Below normal, which each thread start sets, falls to the default of 4 ms.
float PreloadManager::GetIntegrationBudget(int priority)
{
    switch (priority)
    {
        case kLowPriority:
            return 0.002f;
        case kNormalPriority:
            return 0.010f;
        case kHighPriority:
            return 0.050f;
        default:
            return 0.004f;
    }
}

void PreloadManager::StartThread()
{
    // Fetched on the starting thread and stored before Run, because the new thread attaches itself
    // to this domain.
    m_Domain = IsMonoRuntimeRunning() ? GetCurrentScriptingDomain() : nullptr;
    m_Thread.Run(&PreloadManager::LoadingThreadMain, this, kStackSize, kProcessor);
    // A thread that is not running keeps no priority, so the start always lowers it here.
    m_Thread.SetPriority(kBelowNormalPriority);
}

void PreloadManager::FinishProcessedOperations()
{
    OperationList finished(kSharedListLabel);
    {
        Mutex::AutoLock lock(m_QueueMutex);
        finished.swap(m_Processed);
    }
    // The queue mutex is free here, so a continuation can queue further operations. Release comes
    // last, as it may drop the final reference.
    for (PreloadManagerOperation* operation : finished)
    {
        operation->InvokeCoroutine();
        operation->Release();
    }
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    Mutex::AutoLock lock(m_QueueMutex);
    if (m_Queue.empty())
        return nullptr;
    size_t best = 0;
    for (size_t i = 1; i < m_Queue.size(); ++i)
    {
        // The strict comparison keeps the earliest among equals: priorities 0, 5, 5 choose index
        // 1.
        if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
            best = i;
    }
    PreloadManagerOperation* operation = m_Queue[best];
    m_Queue.erase(m_Queue.begin() + best);
    // Set under the same lock as the removal, so IsLoadingOrQueued cannot miss the operation
    // between the two.
    m_Current = operation;
    return operation;
}

void* PreloadManager::LoadingThreadMain(void* self)
{
    static_cast<PreloadManager*>(self)->RunLoadingThread();
    return nullptr;
}

void PreloadManager::RunLoadingThread()
{
    pthread_setname_np(pthread_self(), m_Thread.GetName());
    // The loading thread attaches once for its whole life, outside the attached-thread table.
    const ScriptingThreadAttachment attachment(m_Domain);
    m_Domain = nullptr;

    // Quitting is tested only between operations, so one that was taken still reaches m_Processed.
    while (!m_Thread.IsQuitSignaled())
    {
        PreloadManagerOperation* operation = TakeNextOperation();
        if (operation == nullptr)
        {
            Thread::Sleep(kEmptyQueuePollSeconds);
            continue;
        }

        m_IntegrationMutex.Lock();
        operation->Perform();
        if (operation->HasIntegrateMainThread())
        {
            m_Integrating.store(operation, std::memory_order_seq_cst);
            // Released during the wait so that LockIntegration can succeed while a level is held
            // back, then taken again before the queue mutex to keep the lock order.
            m_IntegrationMutex.Unlock();
            m_IntegrationSemaphore.WaitForSignal();
            m_IntegrationMutex.Lock();
        }
        {
            Mutex::AutoLock lock(m_QueueMutex);
            m_Processed.push_back(operation);
            m_Current = nullptr;
        }
        m_IntegrationMutex.Unlock();
    }
}

PreloadManager& GetPreloadManager()
{
    if (s_PreloadManager == nullptr)
        s_PreloadManager = TAMSO_NEW_OWNED(PreloadManager, kMemManager)();
    return *s_PreloadManager;
}

PreloadManager* GetPreloadManagerPtr()
{
    return s_PreloadManager.get();
}

void DestroyPreloadManager()
{
    if (s_PreloadManager == nullptr)
        return;
    // Continuations run while it stops may still reach the manager; its destruction may not.
    s_PreloadManager->Stop();
    s_PreloadManager.reset();
}

namespace
{
class PreloadAssemblyReloadStep final : public IAssemblyReloadSteps
{
public:
    void FinishBackgroundLoading() override
    {
        PreloadManager* const manager = GetPreloadManagerPtr();
        if (manager == nullptr)
            return;
        // Comes before Stop, which would drop queued operations unrun. The thread must then end
        // because it stays attached to the scripting domain for its whole life.
        manager->CompleteAllOperations();
        manager->Stop();
    }
};

PreloadAssemblyReloadStep s_AssemblyReloadStep;
}

void InstallPreloadAssemblyReloadStep()
{
    Seams::Set<IAssemblyReloadSteps>(&s_AssemblyReloadStep);
}
