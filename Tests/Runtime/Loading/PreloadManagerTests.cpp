/*
 * Checks in which order the preload manager runs queued operations, how it passes them from the
 * loading thread to the main thread, and what becomes of them when it stops. Fake operations write
 * each step into a locked journal, which the tests compare as an exact sequence. The fixture keeps
 * its own reference to every operation it queues, so a test can still inspect one after the
 * manager has let go of it; ReleaseCreated gives those references up.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <pthread.h>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "LogCapture.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Threads/Semaphore.h"

namespace
{
// What the operations did, in order, from either thread.
class Journal
{
public:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries.push_back(entry);
    }
    // Returns a copy made under the lock, so a test can compare it while the loading thread goes
    // on adding entries.
    std::vector<std::string> Entries()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Entries;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Entries;
};

// A queue operation that records its parts; it can hold the loading thread inside its
// background part until released, and can ask for a main-thread part with scene activation.
class RecordingOperation : public PreloadManagerOperation
{
public:
    RecordingOperation(Journal& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    ~RecordingOperation() override { m_Journal.Add(m_Name + " deleted"); }

    // Runs on the loading thread. An operation without a main-thread part completes here; one with
    // such a part stays unfinished until IntegrateMainThread completes it.
    void Perform() override
    {
        m_Journal.Add(m_Name + " perform");
        if (holdInPerform)
        {
            // A handshake with the test: entered tells it that the thread is inside this part, and
            // release lets the thread go on. A test that sets holdInPerform has to signal release,
            // or the thread stays blocked here.
            entered.Signal();
            release.WaitForSignal();
        }
        if (!hasMainThreadPart)
            Complete(1.0f);
    }
    void IntegrateMainThread() override
    {
        m_Journal.Add(m_Name + " integrate");
        Complete(1.0f);
    }
    bool HasIntegrateMainThread() override { return hasMainThreadPart; }
    bool MustCompleteNextFrame() override { return mustComplete; }
    bool GetAllowSceneActivation() override { return allowActivation; }
    void SetAllowSceneActivation(bool allow) override { allowActivation = allow; }

    bool holdInPerform = false;
    bool hasMainThreadPart = false;
    bool mustComplete = false;
    // Atomic because a test switches it on after the loading thread has already worked on the
    // operation.
    std::atomic<bool> allowActivation{true};
    Semaphore entered;
    Semaphore release;

private:
    // Has to outlive the operation, since the destructor still writes to it.
    Journal& m_Journal;
    std::string m_Name;
};

// Records what the thread that runs its background part is: its name and its stack size.
class ThreadFactsOperation : public PreloadManagerOperation
{
public:
    void Perform() override
    {
        // Linux limits a thread name to 16 bytes with its terminating null, so the buffer holds
        // any name.
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        threadName = name;
        pthread_attr_t attributes;
        // The attributes are only initialized, and only need destroying, when this call succeeds.
        // On failure stackSize stays 0 and the size check in the test fails.
        if (pthread_getattr_np(pthread_self(), &attributes) == 0)
        {
            pthread_attr_getstacksize(&attributes, &stackSize);
            pthread_attr_destroy(&attributes);
        }
        onMainThread = Thread::CurrentThreadIsMainThread();
        Complete(1.0f);
    }

    std::string threadName;
    size_t stackSize = 0;
    // Starts as true, so the test fails if Perform never ran.
    bool onMainThread = true;
};

// A coroutine stand-in: what its continuation and its cleanup saw.
struct Waiter
{
    int continued = 0;
    int cleanedUp = 0;
};

// The pointer given to SetCoroutineCallback comes back as the last argument; the object the
// coroutine runs on is not needed here.
void ContinueWaiter(Object*, void* waiter)
{
    ++static_cast<Waiter*>(waiter)->continued;
}

void CleanUpWaiter(void* waiter)
{
    ++static_cast<Waiter*>(waiter)->cleanedUp;
}

class PreloadManagerTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The manager goes first, while the behaviour that its remaining operations may refer to
        // still exists. Destroying it also keeps queue and thread state from reaching the next
        // test.
        DestroyPreloadManager();
        DestroyObjectWithChecks(m_Behaviour);
    }

    // The priority is set before the operation enters the queue. The returned reference stays
    // valid until ReleaseCreated, because the fixture's own reference keeps the operation alive.
    RecordingOperation& Queue(const std::string& name, int priority = 0)
    {
        RecordingOperation* operation = TAMSO_NEW(RecordingOperation, kMemAsyncOperation)(m_Journal, name);
        operation->SetPriority(priority);
        GetPreloadManager().AddToQueue(operation);
        m_Created.push_back(operation);
        return *operation;
    }
    // Operations that the manager has already let go of are deleted here. Clearing the list keeps
    // a second call from releasing them again.
    void ReleaseCreated()
    {
        for (RecordingOperation* operation : m_Created)
            operation->Release();
        m_Created.clear();
    }
    // Queued with a main-thread part whose scene activation is not allowed; the waiter, when
    // given, waits on it as a coroutine.
    RecordingOperation& QueueHeldBack(const std::string& name, Waiter* waiter = nullptr)
    {
        RecordingOperation& operation = Queue(name);
        operation.hasMainThreadPart = true;
        operation.allowActivation = false;
        if (waiter != nullptr)
            operation.SetCoroutineCallback(&ContinueWaiter, m_Behaviour, waiter, &CleanUpWaiter);
        return operation;
    }

    Journal m_Journal;
    std::vector<RecordingOperation*> m_Created;
    // The behaviour a waiting coroutine runs on.
    Tamso::GameObject* m_Behaviour = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
};

TEST_F(PreloadManagerTest, TheHighestPriorityRunsFirstAndTheEarliestWinsAmongEquals)
{
    Queue("low", 0);
    Queue("first five", 5);
    Queue("second five", 5);
    GetPreloadManager().CompleteAllOperations();
    // "low" was queued first but has priority 0, so both fives overtake it. No "deleted" entry
    // appears yet because the fixture still holds its references.
    EXPECT_EQ(m_Journal.Entries(), (std::vector<std::string>{"first five perform", "second five perform", "low perform"}));
    ReleaseCreated();
}

TEST_F(PreloadManagerTest, EachOperationIsDeletedByItsLastReleaseAfterTheQueueFinishedIt)
{
    Queue("load");
    GetPreloadManager().CompleteAllOperations();
    // The queue lets go of a processed operation in the next step.
    GetPreloadManager().UpdatePreloadingSingleStep(false);
    // The step above has dropped the queue's reference, so this release is the last one and
    // deletes the operation.
    ReleaseCreated();
    EXPECT_EQ(m_Journal.Entries(), (std::vector<std::string>{"load perform", "load deleted"}));
}

TEST_F(PreloadManagerTest, AnOperationThatMustCompleteMakesTheFrameFinishTheWholeQueue)
{
    // Both operations have priority 0 and "later" was queued first, so "now" can only complete
    // after it. One UpdatePreloading call therefore has to finish both, including the main-thread
    // part of "later".
    RecordingOperation& later = Queue("later");
    later.hasMainThreadPart = true;
    Queue("now").mustComplete = true;
    GetPreloadManager().UpdatePreloading();
    for (RecordingOperation* operation : m_Created)
        EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    ReleaseCreated();
}

TEST_F(PreloadManagerTest, ItIsLoadingWhileTheThreadWorksOnAnOperationThatLeftTheQueue)
{
    RecordingOperation& held = Queue("held");
    held.holdInPerform = true;
    EXPECT_TRUE(GetPreloadManager().IsLoadingOrQueued());
    GetPreloadManager().UpdatePreloadingSingleStep(false);
    // Once this returns, the thread is inside Perform and stays there, so the next check cannot
    // race with the operation finishing.
    held.entered.WaitForSignal();
    EXPECT_TRUE(GetPreloadManager().IsLoadingOrQueued());
    // Has to come before CompleteAllOperations, which would otherwise wait for an operation that
    // cannot finish.
    held.release.Signal();
    GetPreloadManager().CompleteAllOperations();
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    ReleaseCreated();
}

TEST_F(PreloadManagerTest, TheMainThreadPartWaitsForSceneActivationAndRunsTheFrameAfterItIsAllowed)
{
    Waiter waiter;
    RecordingOperation& load = QueueHeldBack("load", &waiter);
    ASSERT_TRUE(StepPreloadingUntilWaitingForActivation());
    // Several frames pass to show that the operation really waits for permission and is not just
    // one frame late.
    for (int frame = 0; frame < 3; ++frame)
        GetPreloadManager().UpdatePreloading();
    EXPECT_FALSE(load.IsDone());
    EXPECT_EQ(m_Journal.Entries(), std::vector<std::string>{"load perform"});

    load.allowActivation = true;
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(load.IsDone());
    EXPECT_EQ(m_Journal.Entries(), (std::vector<std::string>{"load perform", "load integrate"}));
    // The coroutine is checked only after the manager has been driven further; its continuation
    // and its cleanup must each have run exactly once.
    GetPreloadManager().CompleteAllOperations();
    GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(waiter.continued, 1);
    EXPECT_EQ(waiter.cleanedUp, 1);
    ReleaseCreated();
}

TEST_F(PreloadManagerTest, CompletingEverythingForcesAnOperationHeldBackByItsSceneActivation)
{
    RecordingOperation& held = QueueHeldBack("held");
    ASSERT_TRUE(StepPreloadingUntilWaitingForActivation());
    // Queued behind "held" with the same priority, so it can only complete in this frame if the
    // manager pushes "held" through despite its activation flag.
    RecordingOperation& now = Queue("now");
    now.mustComplete = true;

    // Created before the update so that the warning logged during it is caught.
    LogCapture capture;
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(held.IsDone());
    EXPECT_TRUE(now.IsDone());
    EXPECT_TRUE(capture.Contains("activates an earlier asynchronous level load whose scene activation is not allowed"));
    ReleaseCreated();
}

TEST_F(PreloadManagerTest, StoppingForcesAWaitingMainThreadPartThroughAndContinuesItsCoroutine)
{
    Waiter waiter;
    RecordingOperation& held = QueueHeldBack("held", &waiter);
    ASSERT_TRUE(StepPreloadingUntilWaitingForActivation());
    // The activation flag is still false here, so Stop itself has to run the main-thread part.
    GetPreloadManager().Stop();
    EXPECT_TRUE(held.IsDone());
    EXPECT_FALSE(GetPreloadManager().IsThreadRunning());
    EXPECT_EQ(waiter.continued, 1);
    EXPECT_EQ(waiter.cleanedUp, 1);
    ReleaseCreated();
}

TEST_F(PreloadManagerTest, StoppingReleasesQueuedOperationsWithoutContinuingTheirCoroutines)
{
    Waiter waiter;
    Queue("queued").SetCoroutineCallback(&ContinueWaiter, m_Behaviour, &waiter, &CleanUpWaiter);
    // Leaves the queue with the only reference, so Stop deletes the operation. The journal then
    // shows "queued deleted" without a "perform", and the waiter is cleaned up but never
    // continued.
    ReleaseCreated();
    GetPreloadManager().Stop();
    EXPECT_EQ(waiter.continued, 0);
    EXPECT_EQ(waiter.cleanedUp, 1);
    EXPECT_EQ(m_Journal.Entries(), std::vector<std::string>{"queued deleted"});
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
}

TEST_F(PreloadManagerTest, TheThreadStartsBelowNormalAndTakesAPriorityOnlyWhileItRuns)
{
    PreloadManager& manager = GetPreloadManager();
    EXPECT_EQ(manager.GetThreadPriority(), kNormalPriority);
    // No thread is running yet, so the request has no effect and the getter still reports normal.
    manager.SetThreadPriority(kHighPriority);
    EXPECT_EQ(manager.GetThreadPriority(), kNormalPriority);

    RecordingOperation& held = Queue("held");
    held.holdInPerform = true;
    manager.UpdatePreloadingSingleStep(false);
    // Holding the operation inside Perform guarantees a running thread for the priority checks
    // that follow.
    held.entered.WaitForSignal();
    EXPECT_EQ(manager.GetThreadPriority(), kBelowNormalPriority);
    manager.SetThreadPriority(kHighPriority);
    EXPECT_EQ(manager.GetThreadPriority(), kHighPriority);
    held.release.Signal();
    manager.CompleteAllOperations();
    ReleaseCreated();
}

TEST_F(PreloadManagerTest, BackgroundPartsRunOnTheNamedLoadingThreadWithItsOwnStack)
{
    // Not created through Queue, so ReleaseCreated does not cover it and the test releases it
    // itself at the end.
    ThreadFactsOperation* operation = TAMSO_NEW(ThreadFactsOperation, kMemAsyncOperation)();
    GetPreloadManager().AddToQueue(operation);
    GetPreloadManager().CompleteAllOperations();
    EXPECT_EQ(operation->threadName, "TamsoPreload");
    EXPECT_FALSE(operation->onMainThread);
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer raises every thread's stack to a minimum that covers its own thread data.
    EXPECT_GE(operation->stackSize, PreloadManager::kStackSize);
#else
    EXPECT_EQ(operation->stackSize, PreloadManager::kStackSize);
#endif
    // Pins the constant to 524288 bytes; the comparison above would pass with any value.
    EXPECT_EQ(PreloadManager::kStackSize, 512u * 1024u);
    operation->Release();
}

TEST_F(PreloadManagerTest, LoadsAfterTheFirstFinishWithoutAnyBlockTheMemoryManagerDoesNotKnow)
{
    // The loading thread grows the processed list; the main thread frees it when it finishes them.
    LogCapture capture;
    for (const char* name : {"first", "second", "third"})
    {
        Queue(name);
        GetPreloadManager().CompleteAllOperations();
        // Lets the manager drop the finished operation in every round, so the second and third
        // loads start after a complete cycle.
        GetPreloadManager().UpdatePreloadingSingleStep(false);
    }
    EXPECT_FALSE(capture.Contains("did not allocate"));
    ReleaseCreated();
    // Three "perform" and three "deleted" entries.
    EXPECT_EQ(m_Journal.Entries().size(), 6u);
}

struct BudgetCase
{
    int priority;
    float seconds;
};

class IntegrationBudget : public testing::TestWithParam<BudgetCase>
{
};

TEST_P(IntegrationBudget, FollowsTheBackgroundLoadingPriority)
{
    EXPECT_FLOAT_EQ(PreloadManager::GetIntegrationBudget(GetParam().priority), GetParam().seconds);
}

// Budgets are in seconds, so 0.002 is two milliseconds. The rows for 3 and -1 expect the same
// 0.004 as kBelowNormalPriority.
INSTANTIATE_TEST_SUITE_P(Table, IntegrationBudget,
                         testing::Values(BudgetCase{kLowPriority, 0.002f}, BudgetCase{kBelowNormalPriority, 0.004f},
                                         BudgetCase{kNormalPriority, 0.010f}, BudgetCase{kHighPriority, 0.050f},
                                         BudgetCase{3, 0.004f}, BudgetCase{-1, 0.004f}));
}
