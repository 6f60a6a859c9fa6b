/*
 * Checks the table that attaches foreign threads to the scripting runtime, which has four slots
 * and counts nested attaches of one thread. The fixture's tests drive a table of their own with
 * counting functions and invented thread ids, so they start no threads. The remaining tests go
 * through the process's own attach functions and need the runtime to be running.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"

namespace
{
// Counts the runtime attaches and detaches the table asks for.
struct CountingRuntime
{
    // Static because the table is given plain functions that carry no context; the fixture
    // therefore zeroes both counters before each test.
    static inline int attaches = 0;
    static inline int detaches = 0;
    // Gives a different non-null value at each call, 0x1001 first. It is just a token and points
    // to no thread, so it must not be dereferenced.
    static MonoThread* Attach(ScriptingDomainPtr) { ++attaches; return reinterpret_cast<MonoThread*>(0x1000 + attaches); }
    static void Detach(MonoThread*) { ++detaches; }
};

class AttachedThreadTable : public testing::Test
{
protected:
    void SetUp() override { CountingRuntime::attaches = CountingRuntime::detaches = 0; }
    AttachedScriptingThreadTable m_Table{&CountingRuntime::Attach, &CountingRuntime::Detach};
};

TEST_F(AttachedThreadTable, NestedAttachOfOneThreadSharesOneSlot)
{
    // Attach answers with the thread's own id, or with 0 when it gets no slot, so 0 cannot serve
    // as a thread id here.
    EXPECT_EQ(m_Table.Attach(11, nullptr), 11u);
    EXPECT_EQ(m_Table.Attach(11, nullptr), 11u);
    EXPECT_EQ(CountingRuntime::attaches, 1);
    // True although the runtime is not asked to detach: one of two holds is given up. The second
    // Detach drops the last hold and reaches the runtime, and a third finds no slot.
    EXPECT_TRUE(m_Table.Detach(11));
    EXPECT_EQ(CountingRuntime::detaches, 0);
    EXPECT_TRUE(m_Table.Detach(11));
    EXPECT_EQ(CountingRuntime::detaches, 1);
    EXPECT_FALSE(m_Table.Detach(11));
}

TEST_F(AttachedThreadTable, AFifthThreadGetsNoSlotUntilOneIsFree)
{
    for (ScriptingThreadID thread = 1; thread <= 4; ++thread)
        EXPECT_EQ(m_Table.Attach(thread, nullptr), thread);
    EXPECT_EQ(m_Table.Attach(5, nullptr), 0u);
    EXPECT_FALSE(m_Table.Detach(5));
    EXPECT_TRUE(m_Table.Detach(3));
    EXPECT_EQ(m_Table.Attach(5, nullptr), 5u);
    // Four first attaches plus the one after a slot came free: the refused attempt never reached
    // the runtime.
    EXPECT_EQ(CountingRuntime::attaches, 5);
}

TEST_F(AttachedThreadTable, DetachingAThreadThatIsNotAttachedChangesNothing)
{
    EXPECT_EQ(m_Table.Attach(7, nullptr), 7u);
    EXPECT_FALSE(m_Table.Detach(8));
    EXPECT_EQ(CountingRuntime::detaches, 0);
    EXPECT_TRUE(m_Table.Detach(7));
}

// Real threads against the running runtime: four foreign threads hold the slots while a fifth tries.
TEST(AttachedScriptingThreads, FifthForeignThreadStaysUnattached)
{
    MonoDomain* domain = mono_get_root_domain();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::promise<bool>> attached(4);
    std::vector<std::thread> holders;
    for (auto& result : attached)
    {
        // Each thread gets its own copy of the shared future, while result refers to an element of
        // the vector, which must not be resized while the threads run.
        holders.emplace_back([&, released] {
            const bool ok = AttachCurrentThreadToScripting(domain) != 0 && IsCurrentThreadAttachedToScripting();
            // Reported before waiting, so the main thread learns of the attach while the slot is
            // still held.
            result.set_value(ok);
            released.wait();
            DetachCurrentThreadFromScripting();
        });
    }
    // Blocks until all four have reported. Without this the fifth thread could run early and find
    // a slot free.
    for (auto& result : attached)
        EXPECT_TRUE(result.get_future().get());

    // Both start as true, so the checks pass only if the thread really stored false. The join
    // makes plain bools enough.
    bool fifthAttached = true;
    bool fifthCanCall = true;
    std::thread([&] {
        fifthAttached = AttachCurrentThreadToScripting(domain) != 0;
        fifthCanCall = IsCurrentThreadAttachedToScripting();
    }).join();
    EXPECT_FALSE(fifthAttached);
    EXPECT_FALSE(fifthCanCall);

    // Has to come before the joins, since the holders wait for it and would otherwise never end.
    release.set_value();
    for (std::thread& holder : holders)
        holder.join();

    bool attachedAfterwards = false;
    bool detachedAfterwards = false;
    std::thread([&] {
        // Two nested attaches, so the first detach below must leave the thread attached and the
        // second must end it.
        attachedAfterwards = AttachCurrentThreadToScripting(domain) != 0 && AttachCurrentThreadToScripting(domain) != 0;
        DetachCurrentThreadFromScripting();
        const bool stillAttached = IsCurrentThreadAttachedToScripting();
        DetachCurrentThreadFromScripting();
        detachedAfterwards = stillAttached && !IsCurrentThreadAttachedToScripting();
    }).join();
    EXPECT_TRUE(attachedAfterwards);
    EXPECT_TRUE(detachedAfterwards);
}

TEST(AttachedScriptingThreads, MainThreadIsAttachedWithoutASlot)
{
    EXPECT_TRUE(IsCurrentThreadAttachedToScripting());
    // False because the main thread holds no slot in the table to give up.
    EXPECT_FALSE(DetachCurrentThreadFromScripting());
}
}
