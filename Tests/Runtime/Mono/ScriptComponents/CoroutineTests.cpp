#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "LogCapture.h"
#include "Runtime/Mono/Coroutines/Coroutine.h"
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Utilities/Seam.h"
#include "ScriptComponentFixture.h"

namespace
{
class Coroutines : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        m_Routines = AddScript(MakeGameObject("Routines"), "Routines");
        ASSERT_NE(m_Routines, nullptr);
        RunFrame();
        TakeTrace();
    }
    void TearDown() override
    {
        void* none = nullptr;
        SetStaticField("Routines", "kept", none);
        SetStaticField("Routines", "yielded", none);
        for (const void* record : m_Records)
            UnregisterLiveRecord(record);
        ScriptComponentTest::TearDown();
    }

    Coroutine* Start(const char* method, MonoObject* argument = nullptr)
    {
        return m_Routines->StartCoroutineByName(method, AsScripting(argument));
    }

    // The pending delayed calls of the coroutines' component.
    bool HasContinuation() const
    {
        return m_Manager->HasDelayedCall(PPtr<Object>(m_Routines), &ContinueCoroutine, nullptr, nullptr);
    }

    // A managed object of the class whose first field holds the record, live for the checking
    // builds' record registry until the test ends, as the engine's own records are while a managed
    // object holds them.
    template<class Record>
    MonoObject* ManagedWithRecord(ScriptingClassPtr klass, Record& record)
    {
        ScriptingObjectPtr object = ScriptingObjectNew(klass);
        void* const pointer = &record;
        std::memcpy(GetScriptingObjectFirstField(object), &pointer, sizeof(pointer));
        RegisterLiveRecord(pointer, sizeof(Record));
        m_Records.push_back(pointer);
        return AsMono(object);
    }

    MonoBehaviour* m_Routines = nullptr;

private:
    std::vector<const void*> m_Records;
};

TEST_F(Coroutines, ACoroutineThatNeverYieldsFinishesInsideStartCoroutine)
{
    EXPECT_EQ(Start("NeverYields"), nullptr);
    CallScript(*m_Routines, "StartNeverYielding");
    EXPECT_TRUE(GetStaticBool("Routines", "neverYieldingGaveNull"));
    EXPECT_EQ(TakeTrace(), "Never;Never;");
    EXPECT_TRUE(m_Routines->GetCoroutines().Empty());
    EXPECT_EQ(m_Routines->StartCoroutineManaged("NeverYields", nullptr), nullptr);
}

TEST_F(Coroutines, YieldNullResumesInTheNextFrameAfterUpdate)
{
    ASSERT_NE(Start("NextFrame"), nullptr);
    EXPECT_EQ(TakeTrace(), "N0;");
    m_Manager->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(TakeTrace(), "");
    MarkPhases(true);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "|start;|fixed;|update;Update;N1;|late;|end;");
    EXPECT_TRUE(m_Routines->GetCoroutines().Empty());
}

TEST_F(Coroutines, WaitForSecondsResumesAtTheFirstPassThatManyGameSecondsLater)
{
    Start("Seconds");
    RunFrames(3);
    EXPECT_EQ(TakeTrace(), "Update;Update;Update;");
    MarkPhases(true);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "|start;|fixed;|update;Update;Seconds;|late;|end;");
}

TEST_F(Coroutines, WaitForFixedUpdateAndEndOfFrameResumeInTheirPasses)
{
    Start("Fixed");
    Start("EndOfFrame");
    MarkPhases(true);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "|start;|fixed;Fixed;|update;Update;|late;|end;EndOfFrame;");
}

TEST_F(Coroutines, AYieldedCoroutineResumesItsWaiterInTheStepItEnds)
{
    Start("Outer");
    EXPECT_EQ(TakeTrace(), "O0;I0;");
    MarkPhases(true);
    RunFrame();
    EXPECT_EQ(TakeTrace(), "|start;|fixed;|update;Update;I1;O1;|late;|end;");
    EXPECT_TRUE(m_Routines->GetCoroutines().Empty());
}

TEST_F(Coroutines, ASecondWaiterForOneCoroutineIsRefusedAndEnds)
{
    LoggedEntries entries;
    CallScript(*m_Routines, "StartTwoWaiters");
    const std::vector<LoggedEntry> refused = entries.Matching(
        "Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can wait for another coroutine!");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].mode, kLog);
    EXPECT_EQ(refused[0].instanceID, m_Routines->GetInstanceID());
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), "I0;Update;I1;W1;Update;");
}

TEST_F(Coroutines, YieldingAFinishedCoroutineContinuesAtOnce)
{
    CallScript(*m_Routines, "KeepInner");
    RunFrame();
    TakeTrace();
    CallScript(*m_Routines, "StartWaiterOnKept");
    EXPECT_EQ(TakeTrace(), "After;");
}

TEST_F(Coroutines, AnExceptionInAStepIsLoggedAndEndsTheCoroutine)
{
    LoggedEntries entries;
    Start("Throwing");
    RunFrame();
    const std::vector<LoggedEntry> raised = entries.Matching("step failed");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].instanceID, m_Routines->GetInstanceID());
    EXPECT_TRUE(m_Routines->GetCoroutines().Empty());
    EXPECT_FALSE(HasContinuation());
}

TEST_F(Coroutines, StopCoroutineByNameEndsEveryCoroutineOfThatMethodOnADelayedCall)
{
    Start("Seconds");
    Start("Seconds");
    Start("NextFrame");
    CallScript(*m_Routines, "StopByName", reinterpret_cast<MonoObject*>(ScriptTest::String("Seconds")));
    RunFrames(5);
    EXPECT_EQ(TakeTrace(), "N0;Update;N1;Update;Update;Update;Update;");
    EXPECT_TRUE(m_Routines->GetCoroutines().Empty());
    EXPECT_FALSE(HasContinuation());
}

TEST_F(Coroutines, StopCoroutineByNameStopsTheOldestWaitingOnACoroutine)
{
    CallScript(*m_Routines, "KeepInner");
    Start("WaitForKept", reinterpret_cast<MonoObject*>(ScriptTest::String("A")));
    void* none = nullptr;
    SetStaticField("Routines", "kept", none);
    Start("WaitForKept", reinterpret_cast<MonoObject*>(ScriptTest::String("B")));
    LogCapture capture;
    m_Routines->StopCoroutineByName("WaitForKept");
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), "I0;Update;I1;Update;");
    EXPECT_FALSE(capture.Contains("Coroutine continue failure"));
    EXPECT_TRUE(m_Routines->GetCoroutines().Empty());
}

TEST_F(Coroutines, DeactivatingTheGameObjectStopsItsCoroutinesForGood)
{
    Start("NextFrame");
    Start("Seconds");
    m_Routines->GetGameObject()->SetActive(false);
    EXPECT_TRUE(m_Routines->GetCoroutines().Empty());
    EXPECT_FALSE(HasContinuation());
    m_Routines->GetGameObject()->SetActive(true);
    RunFrames(5);
    EXPECT_EQ(TakeTrace(), "N0;Update;Update;Update;Update;Update;");

    LogCapture capture;
    m_Routines->GetGameObject()->SetActive(false);
    EXPECT_EQ(Start("NextFrame"), nullptr);
    EXPECT_TRUE(
        capture.Contains("Coroutine 'NextFrame' couldn't be started because the the game object 'Routines' is inactive!"));
}

TEST_F(Coroutines, StartingAnUnknownMethodIsRefused)
{
    LogCapture capture;
    EXPECT_EQ(Start("Missing"), nullptr);
    EXPECT_TRUE(capture.Contains("Coroutine 'Missing' couldn't be started!"));
}

// Without an enumerator there is neither MoveNext nor Current to call.
TEST_F(Coroutines, AMissingEnumeratorCannotStart)
{
    LogCapture capture;
    EXPECT_EQ(m_Routines->StartCoroutineFromEnumerator(nullptr), nullptr);
    EXPECT_TRUE(capture.Contains("Coroutine couldn't be started!")) << capture.Text();
    EXPECT_TRUE(m_Routines->GetCoroutines().Empty());
}

TEST_F(Coroutines, ADestroyedComponentDropsItsCoroutines)
{
    Start("NextFrame");
    LogCapture capture;
    DestroyObjectWithChecks(m_Routines->GetGameObject());
    m_Routines = nullptr;
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), "N0;");
    EXPECT_FALSE(capture.Contains("Coroutine continue failure"));
}

TEST_F(Coroutines, AKeptCoroutineObjectOutlivesItsFinishedRecord)
{
    CallScript(*m_Routines, "KeepInner");
    RunFrame();
    MonoObject* kept = GetStaticObject("Routines", "kept");
    ASSERT_NE(kept, nullptr);
    Coroutine* record = nullptr;
    std::memcpy(&record, GetScriptingObjectFirstField(AsScripting(kept)), sizeof(record));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->done);
    EXPECT_FALSE(record->IsInList());

    LogCapture capture;
    ReleaseManagedCoroutine(record);
    void* none = nullptr;
    std::memcpy(GetScriptingObjectFirstField(AsScripting(kept)), &none, sizeof(none));
    EXPECT_FALSE(capture.Contains("coroutine->IsInList()"));
}

// An asynchronous operation of the loading code, reduced to its coroutine slot.
struct FakeOperation
{
    bool done = false;
    int references = 1;
    DelayedFunction* callback = nullptr;
    int behaviour = 0;
    void* userData = nullptr;
    CleanupUserData* cleanup = nullptr;

    void Complete()
    {
        done = true;
        if (callback == nullptr)
            return;
        if (Object* object = Object::IDToPointer(behaviour))
            callback(object, userData);
        cleanup(userData);
        callback = nullptr;
    }
};

// The managed objects hold the fakes where the real classes' objects would be.
FakeOperation& AsFake(AsyncOperation& operation)
{
    return reinterpret_cast<FakeOperation&>(operation);
}

// A download of the download code and its per-frame poll.
struct FakeDownload
{
    bool done = false;
    int references = 1;
};

struct DownloadPoll
{
    FakeDownload* download;
    DelayedFunction* continuation;
    void* coroutine;
    CleanupUserData* cleanup;
};

bool IsPoll(void* callUserData, void* userData)
{
    return callUserData == userData;
}

void CheckDownload(Object* behaviour, void* userData)
{
    DownloadPoll* poll = static_cast<DownloadPoll*>(userData);
    if (!poll->download->done)
        return;
    poll->continuation(behaviour, poll->coroutine);
    GetDelayedCallManager().CancelDelayedCalls(PPtr<Object>(behaviour), &CheckDownload, &IsPoll, poll);
}

void ReleasePoll(void* userData)
{
    DownloadPoll* poll = static_cast<DownloadPoll*>(userData);
    --poll->download->references;
    poll->cleanup(poll->coroutine);
    delete poll;
}

bool PollHasMethodName(void* poll, void* name)
{
    return CoroutineHasMethodName(static_cast<DownloadPoll*>(poll)->coroutine, name);
}

class FakeWaits final : public ICoroutineOperationWaits, public ICoroutineDownloadWaits
{
public:
    bool IsOperationDone(AsyncOperation& operation) override { return AsFake(operation).done; }
    bool HasWaitingCoroutine(AsyncOperation& operation) override { return AsFake(operation).callback != nullptr; }
    void ResumeWhenDone(AsyncOperation& operation, Coroutine& coroutine) override
    {
        FakeOperation& fake = AsFake(operation);
        fake.callback = &ContinueCoroutine;
        fake.behaviour = coroutine.behaviour != nullptr ? coroutine.behaviour->GetInstanceID() : 0;
        fake.userData = &coroutine;
        fake.cleanup = &ReleaseCoroutine;
    }
    void ForgetWaitingCoroutine(AsyncOperation& operation) override
    {
        FakeOperation& fake = AsFake(operation);
        fake.callback = nullptr;
        fake.behaviour = 0;
        fake.userData = nullptr;
        fake.cleanup = nullptr;
    }
    void RetainOperation(AsyncOperation& operation) override { ++AsFake(operation).references; }
    void ReleaseOperation(AsyncOperation& operation) override { --AsFake(operation).references; }

    void ResumeWhenDownloaded(WWW& download, Coroutine& coroutine) override
    {
        FakeDownload* fake = reinterpret_cast<FakeDownload*>(&download);
        ++fake->references;
        ScheduleDelayedCall(&CheckDownload, PPtr<Object>(coroutine.behaviour), 0.0f,
                            new DownloadPoll{fake, &ContinueCoroutine, &coroutine, &ReleaseCoroutine}, -1.0f, &ReleasePoll,
                            kDelayedCallAfterUpdate | kDelayedCallNextFrame);
    }
    void CancelDownloadPolls(int behaviourInstanceID, const char* methodName) override
    {
        CancelScriptDelayedCalls(behaviourInstanceID, &CheckDownload, methodName != nullptr ? &PollHasMethodName : nullptr,
                                 const_cast<char*>(methodName));
    }
};

FakeWaits s_FakeWaits;

class CoroutineWaits : public Coroutines
{
protected:
    void SetUp() override
    {
        Coroutines::SetUp();
        Seams::Set<ICoroutineOperationWaits>(&s_FakeWaits);
        Seams::Set<ICoroutineDownloadWaits>(&s_FakeWaits);
        CommonScriptingClasses& common = GetMonoManager().GetCommonClasses();
        m_DownloadClass = common.www;
        common.www = AsScripting(ScriptTest::ScriptClass("FakeDownload"));
    }
    void TearDown() override
    {
        Coroutines::TearDown();
        GetMonoManager().GetCommonClasses().www = m_DownloadClass;
        Seams::Set<ICoroutineOperationWaits>(nullptr);
        Seams::Set<ICoroutineDownloadWaits>(nullptr);
    }

    void Yield(MonoObject* value) { SetStaticField("Routines", "yielded", value); }
    void YieldOperation(FakeOperation& operation)
    {
        Yield(ManagedWithRecord(GetMonoManager().GetCommonClasses().asyncOperation, operation));
    }
    void YieldDownload(FakeDownload& download) { Yield(ManagedWithRecord(GetMonoManager().GetCommonClasses().www, download)); }

    ScriptingClassPtr m_DownloadClass = nullptr;
};

TEST_F(CoroutineWaits, AnOperationThatIsDoneContinuesNextFrameWithoutAReference)
{
    FakeOperation operation;
    operation.done = true;
    YieldOperation(operation);
    Start("YieldValue");
    EXPECT_EQ(operation.references, 1);
    EXPECT_EQ(TakeTrace(), "");
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Update;Value;");
}

TEST_F(CoroutineWaits, AnOperationResumesItsOneWaiterWhenItCompletes)
{
    FakeOperation operation;
    YieldOperation(operation);
    Start("YieldValue");
    EXPECT_EQ(operation.references, 2);
    LoggedEntries entries;
    Start("YieldValue");
    EXPECT_TRUE(entries.Contains("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                                 "operation can only be yielded once."));
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Update;Value;");

    operation.Complete();
    EXPECT_EQ(TakeTrace(), "Value;");
    EXPECT_EQ(operation.references, 1);
    EXPECT_EQ(operation.callback, nullptr);
    EXPECT_TRUE(m_Routines->GetCoroutines().Empty());
}

TEST_F(CoroutineWaits, StoppingAWaiterLetsGoOfTheOperation)
{
    FakeOperation operation;
    YieldOperation(operation);
    Start("YieldValue");
    m_Routines->StopAllCoroutines();
    EXPECT_EQ(operation.references, 1);
    EXPECT_EQ(operation.callback, nullptr);
    operation.Complete();
    EXPECT_EQ(TakeTrace(), "");
}

TEST_F(CoroutineWaits, ADownloadResumesItsCoroutineOnceDone)
{
    FakeDownload download;
    YieldDownload(download);
    Start("YieldValue");
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), "Update;Update;");
    download.done = true;
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Update;Value;");
    EXPECT_EQ(download.references, 1);
    EXPECT_EQ(m_Manager->GetCallCount(), 0u);
}

// StopCoroutine by name also ends the download polls of coroutines of that method, so that
// nothing continues a stopped coroutine when the download is done.
TEST_F(CoroutineWaits, StopCoroutineByNameEndsAPendingDownloadPoll)
{
    FakeDownload download;
    YieldDownload(download);
    Start("YieldValue");
    LogCapture capture;
    m_Routines->StopCoroutineByName("YieldValue");
    EXPECT_EQ(download.references, 1);
    EXPECT_EQ(m_Manager->GetCallCount(), 0u);
    download.done = true;
    RunFrames(2);
    EXPECT_EQ(TakeTrace(), "Update;Update;");
    EXPECT_FALSE(capture.Contains("Coroutine continue failure"));
    EXPECT_TRUE(m_Routines->GetCoroutines().Empty());
}

TEST_F(CoroutineWaits, StopAllCoroutinesEndsDownloadPollsQuietly)
{
    FakeDownload download;
    YieldDownload(download);
    Start("YieldValue");
    Start("YieldValue");
    LogCapture capture;
    m_Routines->StopAllCoroutines();
    download.done = true;
    RunFrame();
    EXPECT_EQ(TakeTrace(), "Update;");
    EXPECT_EQ(download.references, 1);
    EXPECT_FALSE(capture.Contains("Coroutine continue failure"));
}
}
