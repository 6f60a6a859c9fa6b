/*
 * Keeps scheduled calls in a multiset sorted by due time and runs them in passes.
 * ScheduleDelayedCall builds an entry and inserts it; Update walks from the earliest entry to the
 * first one not yet due. The walk's position is the member m_NextIterator, which Remove and
 * ClearAll keep valid, so callbacks may change the set under a running pass. A pass counter,
 * stamped on each new call, keeps calls made during a pass out of it. The set's nodes come from a
 * shared memory pool, with the heap for sizes that do not fit.
 */
#include "Runtime/Scene/DelayedCallManager.h"

#include <cmath>
#include <iterator>
#include <new>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/BaseClasses/GameClock.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
constexpr int kNodeBubbleSize = 0x8000;

// Without a clock, time stands at 0: a call with delay 0 is stored at -1 and still runs, while one
// with delay 2 waits.
double CurTime()
{
    IGameClock* const clock = Seams::Get<IGameClock>();
    return clock != nullptr ? clock->GetCurTime() : 0.0;
}

int FrameCount()
{
    IGameClock* const clock = Seams::Get<IGameClock>();
    return clock != nullptr ? clock->GetFrameCount() : 0;
}

// Borrowed: the pool registry destroys the pool, so this pointer is only ever set and forgotten
// here.
MemoryPool* s_NodePool = nullptr;

// The registered pools are destroyed after this runs (order 0 unwinds last).
void ForgetNodePool()
{
    s_NodePool = nullptr;
}

const RegisterInitCleanupCallbacks s_NodePoolRegistration(nullptr, &ForgetNodePool, 1);

bool FitsNodePool(size_t size)
{
    // Allocation and release both decide by this test, so a node goes back to where it came from
    // only while the pool pointer stays the same. Call sets must therefore have given up their
    // nodes before ForgetNodePool runs.
    return s_NodePool != nullptr && size <= static_cast<size_t>(s_NodePool->GetBlockSize());
}

struct PendingCleanup
{
    CleanupUserData* cleanup;
    void* userData;
};

void RunCleanups(const dynamic_array<PendingCleanup>& cleanups)
{
    for (const PendingCleanup& pending : cleanups)
        pending.cleanup(pending.userData);
}
}

void* AllocateDelayedCallNode(size_t size)
{
    if (s_NodePool == nullptr)
    {
        // The first size asked for fixes the block size; a later, larger request goes to the heap.
        s_NodePool = TAMSO_NEW(MemoryPool, kMemPoolAlloc)(false, "mempoolalloc", static_cast<int>(size),
                                                           kNodeBubbleSize, kMemPoolAlloc);
        RegisterMemoryPool(s_NodePool);
    }
    void* const node = FitsNodePool(size) ? s_NodePool->Allocate() : TAMSO_MALLOC(kMemPoolAlloc, size);
    // A standard container takes the returned pointer as usable memory, so failure has to be an
    // exception and not null.
    if (node == nullptr)
        throw std::bad_alloc();
    return node;
}

void FreeDelayedCallNode(void* node, size_t size)
{
    if (FitsNodePool(size))
        s_NodePool->Deallocate(node);
    else
        TAMSO_FREE(kMemPoolAlloc, node);
}

DelayedCallManager::DelayedCallManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_NextIterator(m_CallObjects.end())
{
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

void DelayedCallManager::Insert(const DelayedCall& call)
{
    m_CallObjects.insert(call);
}

void DelayedCallManager::Remove(Container::iterator call, bool runCleanup)
{
    // Erasing invalidates just this element's iterator, so moving the cursor off it first is
    // enough to keep a running pass going.
    if (call == m_NextIterator)
        ++m_NextIterator;
    // Copied out because the entry is gone before the cleanup runs, which lets the cleanup change
    // the set.
    CleanupUserData* const cleanup = call->cleanup;
    void* const userData = call->userData;
    m_CallObjects.erase(call);
    if (runCleanup && cleanup != nullptr && userData != nullptr)
        cleanup(userData);
}

void DelayedCallManager::Update(int mask)
{
    // Rounded to float like the stored times. A time stored from clock value 0.1 becomes about
    // 0.1000000015; compared with the double 0.1 it would not be due yet.
    const float now = static_cast<float>(CurTime());
    const int frameCount = FrameCount();
    // Counted up before the walk: a call scheduled earlier at count 7 may run in pass 8, while one
    // scheduled by a callback of pass 8 is stamped 8 and passed by.
    ++m_UpdateCount;

    Container::iterator current = m_CallObjects.begin();
    while (current != m_CallObjects.end() && !(now < current->time))
    {
        m_NextIterator = std::next(current);
        const DelayedCall& call = *current;
        // A call passed by stays in the set for a later pass. Its object is not looked up either,
        // so the cleanup for a vanished object waits for a matching phase.
        if ((call.mode & mask) == 0 || call.timeStamp == m_UpdateCount || call.frame > frameCount)
        {
            current = m_NextIterator;
            continue;
        }

        Object* const object = Object::IDToPointer(call.object);
        DelayedFunction* const callback = call.callback;
        void* const userData = call.userData;
        if (object == nullptr)
        {
            Remove(current, true);
        }
        else if (call.repeat)
        {
            // The next run goes in before the callback, so the callback can cancel it. With time
            // 10, rate 0.5 and now 11.2, this pass runs the call at 10, 10.5 and 11, then stops at
            // 11.5.
            DelayedCall next = call;
            next.time += next.repeatRate;
            if (next.mode & kDelayedCallNextFrame)
                next.frame = frameCount + 1;
            // Time that does not move on would bring the call back in this pass without end.
            const bool advanced = next.time > call.time;
            // Besides negative rates this catches ones lost in rounding: floats near 100000 are
            // 0.0078125 apart, so adding 0.001 changes nothing.
            if (!advanced)
                next.timeStamp = m_UpdateCount;
            const Container::iterator inserted = m_CallObjects.insert(next);
            // The cursor was set before the insertion and would step over a run landing ahead of
            // it. With equal times the new entry lies behind the cursor and is reached anyway.
            if (advanced && (m_NextIterator == m_CallObjects.end() || next.time < m_NextIterator->time))
                m_NextIterator = inserted;
            // No cleanup here, as the user data now belongs to the next run. If the callback
            // cancels that run, the cleanup happens inside the cancel, and the callback must not
            // use the data afterwards.
            Remove(current, false);
            callback(object, userData);
        }
        else
        {
            CleanupUserData* const cleanup = call.cleanup;
            // The entry leaves the set first, so a cancel inside the callback cannot run its
            // cleanup a second time.
            Remove(current, false);
            callback(object, userData);
            if (cleanup != nullptr && userData != nullptr)
                cleanup(userData);
        }
        current = m_NextIterator;
    }
    // Between passes the cursor rests at the end, which no removed call can equal.
    m_NextIterator = m_CallObjects.end();
}

void DelayedCallManager::CancelDelayedCalls(PPtr<Object> object, DelayedFunction* callback,
                                            ShouldCancelCall* predicate, void* userData)
{
    // Cleanups run after the walk, so that they may touch the set themselves.
    dynamic_array<PendingCleanup> cleanups(kMemTempAlloc);
    // Matching by ID needs no live object, so calls of a destroyed one can still be cancelled.
    const int instanceID = object.GetInstanceID();
    for (Container::iterator call = m_CallObjects.begin(); call != m_CallObjects.end();)
    {
        const Container::iterator following = std::next(call);
        if (call->object == instanceID && call->callback == callback &&
            (predicate == nullptr || predicate(call->userData, userData)))
        {
            if (call->cleanup != nullptr && call->userData != nullptr)
                cleanups.push_back({call->cleanup, call->userData});
            Remove(call, false);
        }
        call = following;
    }
    RunCleanups(cleanups);
}

void DelayedCallManager::CancelCallsOfObject(PPtr<Object> object, DelayedFunction* a, DelayedFunction* b)
{
    dynamic_array<PendingCleanup> cleanups(kMemTempAlloc);
    const int instanceID = object.GetInstanceID();
    for (Container::iterator call = m_CallObjects.begin(); call != m_CallObjects.end();)
    {
        const Container::iterator following = std::next(call);
        if (call->object == instanceID && (call->callback == a || call->callback == b))
        {
            if (call->cleanup != nullptr && call->userData != nullptr)
                cleanups.push_back({call->cleanup, call->userData});
            Remove(call, false);
        }
        call = following;
    }
    RunCleanups(cleanups);
}

bool DelayedCallManager::HasDelayedCall(PPtr<Object> object, DelayedFunction* callback, ShouldCancelCall* predicate,
                                        void* userData) const
{
    const int instanceID = object.GetInstanceID();
    for (const DelayedCall& call : m_CallObjects)
    {
        if (call.object == instanceID && call.callback == callback &&
            (predicate == nullptr || predicate(call.userData, userData)))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll()
{
    dynamic_array<PendingCleanup> cleanups(kMemTempAlloc);
    for (const DelayedCall& call : m_CallObjects)
    {
        if (call.cleanup != nullptr && call.userData != nullptr)
            cleanups.push_back({call.cleanup, call.userData});
    }
    // Emptied before the cleanups, so a call that one of them schedules survives. Resetting the
    // cursor also ends a pass whose callback clears the set.
    m_CallObjects.clear();
    m_NextIterator = m_CallObjects.end();
    RunCleanups(cleanups);
}

DelayedCallManager& GetDelayedCallManager()
{
    return *GetDelayedCallManagerPtr();
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return static_cast<DelayedCallManager*>(GetManagerPtrFromContext(kDelayedCallManagerSlot));
}

void ScheduleDelayedCall(DelayedFunction* callback, PPtr<Object> object, float delay, void* userData,
                         float repeatRate, CleanupUserData* cleanup, int mode)
{
    DelayedCallManager* const manager = GetDelayedCallManagerPtr();
    if (manager == nullptr)
    {
        // The user data is handed over in either case, so the caller never frees it after this
        // function.
        if (cleanup != nullptr && userData != nullptr)
            cleanup(userData);
        return;
    }
    if (std::isnan(delay))
        delay = 0.0F;
    if (std::isnan(repeatRate))
        repeatRate = 0.0F;
    DelayedCall call;
    // A zero delay is stored one unit in the past: at clock 20 the call gets time 19, is due at
    // once and sorts ahead of calls due at 20.
    const double effectiveDelay = delay == 0.0F ? -1.0 : static_cast<double>(delay);
    call.time = static_cast<float>(CurTime() + effectiveDelay);
    // Scheduled in frame 100 this gives 101, and Update passes the call by while the frame count
    // is lower.
    call.frame = (mode & kDelayedCallNextFrame) != 0 ? FrameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0F;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.object = object.GetInstanceID();
    call.mode = mode;
    call.timeStamp = manager->GetUpdateCount();
    manager->Insert(call);
}
