/*
 * Checks the reference count of AsyncOperation and its single slot for a waiting coroutine. The
 * slot holds a continue function, a behaviour, a record and a cleanup function; the tests fill it
 * and then invoke, clean up or clear it. WaitingCoroutine serves as the record and counts what was
 * called.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Loading/Services/AsyncOperation.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/ObjectDestruction.h"

namespace
{
// Counts its deletions.
class CountedOperation : public AsyncOperation
{
public:
    explicit CountedOperation(int& deletions) : m_Deletions(deletions) {}
    ~CountedOperation() override { ++m_Deletions; }
    bool IsDone() override { return false; }
    float GetProgress() override { return 0.0f; }

private:
    // Refers to the fixture's counter, which can still be read after the operation has been
    // deleted.
    int& m_Deletions;
};

// A waiting coroutine's record: which object its continuation got, and its cleanups.
struct WaitingCoroutine
{
    Object* continuedOn = nullptr;
    int continued = 0;
    int cleanedUp = 0;
};

// Gets the behaviour as an object and the record as an untyped pointer, the same one that was
// given to SetCoroutineCallback.
void ContinueCoroutine(Object* behaviour, void* record)
{
    WaitingCoroutine& coroutine = *static_cast<WaitingCoroutine*>(record);
    coroutine.continuedOn = behaviour;
    ++coroutine.continued;
}

void CleanUpCoroutine(void* record)
{
    ++static_cast<WaitingCoroutine*>(record)->cleanedUp;
}

class AsyncOperationTest : public testing::Test
{
protected:
    void TearDown() override
    {
        if (m_Operation != nullptr)
            m_Operation->Release();
        // Looks the behaviour up by its ID because a test may have destroyed it already, which
        // leaves m_Behaviour dangling.
        if (Object* behaviour = Object::IDToPointer(m_BehaviourID))
            DestroyObjectWithChecks(behaviour);
    }

    // The order of these members matters, since they are initialised from top to bottom: the
    // operation binds to the counter, and the ID is read from the behaviour.
    int m_Deletions = 0;
    CountedOperation* m_Operation = TAMSO_NEW(CountedOperation, kMemAsyncOperation)(m_Deletions);
    Tamso::GameObject* m_Behaviour = Tamso::NewGameObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemBaseObject);
    int m_BehaviourID = m_Behaviour->GetInstanceID();
    WaitingCoroutine m_Coroutine;
};

TEST_F(AsyncOperationTest, TheLastReleaseDeletesTheOperation)
{
    m_Operation->Retain();
    m_Operation->Release();
    EXPECT_EQ(m_Deletions, 0);
    // A new operation starts with one reference, and this gives it up. The member is set to null
    // first, so TearDown does not release it a second time.
    std::exchange(m_Operation, nullptr)->Release();
    EXPECT_EQ(m_Deletions, 1);
}

TEST_F(AsyncOperationTest, InvokingContinuesTheCoroutineOnItsBehaviourThenCleansUpAndEmptiesTheSlot)
{
    m_Operation->SetCoroutineCallback(&ContinueCoroutine, m_Behaviour, &m_Coroutine, &CleanUpCoroutine);
    EXPECT_TRUE(m_Operation->HasCoroutineCallback());
    m_Operation->InvokeCoroutine();
    EXPECT_EQ(m_Coroutine.continuedOn, m_Behaviour);
    EXPECT_EQ(m_Coroutine.cleanedUp, 1);
    EXPECT_FALSE(m_Operation->HasCoroutineCallback());
    // The slot is empty by now, so a second invocation does nothing and the coroutine cannot be
    // continued twice.
    m_Operation->InvokeCoroutine();
    EXPECT_EQ(m_Coroutine.continued, 1);
}

// The record must be released even when there is nothing left to continue on, or it would leak
// along with its behaviour.
TEST_F(AsyncOperationTest, ADestroyedBehaviourIsNotContinuedButItsCoroutineIsStillCleanedUp)
{
    m_Operation->SetCoroutineCallback(&ContinueCoroutine, m_Behaviour, &m_Coroutine, &CleanUpCoroutine);
    DestroyObjectWithChecks(m_Behaviour);
    m_Operation->InvokeCoroutine();
    EXPECT_EQ(m_Coroutine.continued, 0);
    EXPECT_EQ(m_Coroutine.cleanedUp, 1);
}

TEST_F(AsyncOperationTest, CleaningUpReleasesTheRecordWithoutContinuing)
{
    m_Operation->SetCoroutineCallback(&ContinueCoroutine, m_Behaviour, &m_Coroutine, &CleanUpCoroutine);
    m_Operation->CleanupCoroutine();
    EXPECT_EQ(m_Coroutine.continued, 0);
    EXPECT_EQ(m_Coroutine.cleanedUp, 1);
    EXPECT_FALSE(m_Operation->HasCoroutineCallback());
}

// Overwriting the slot does not run the old cleanup function. Whoever replaces a callback stays
// responsible for its record.
TEST_F(AsyncOperationTest, ClearingTheSlotCallsNothing)
{
    m_Operation->SetCoroutineCallback(&ContinueCoroutine, m_Behaviour, &m_Coroutine, &CleanUpCoroutine);
    m_Operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
    m_Operation->InvokeCoroutine();
    m_Operation->CleanupCoroutine();
    EXPECT_EQ(m_Coroutine.continued + m_Coroutine.cleanedUp, 0);
}

// In this base class both setters have no effect: activation stays allowed and the priority stays
// 0.
TEST_F(AsyncOperationTest, AnOperationThatLoadsNoLevelAlwaysAllowsSceneActivation)
{
    m_Operation->SetAllowSceneActivation(false);
    EXPECT_TRUE(m_Operation->GetAllowSceneActivation());
    m_Operation->SetPriority(7);
    EXPECT_EQ(m_Operation->GetPriority(), 0);
}
}
