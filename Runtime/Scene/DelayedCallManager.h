#pragma once

#include <cstddef>
#include <set>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/Files/PPtr.h"

// Runs a callback for an object at a later game time, once or repeatedly, in chosen phases of
// the player loop (script Invoke, the first Start, coroutine resumption, delayed destruction,
// download polling). A call is bound to its object by instance ID: when the object is gone at
// the call's first due pass, only the call's cleanup runs. Game time and frame count are the
// game clock's (Runtime/BaseClasses/GameClock.h).
//
// Usage:
//     ScheduleDelayedCall(&Resume, PPtr<Object>(behaviour), 0.0F, state, 0.0F, &FreeState,
//                         kDelayedCallAfterUpdate | kDelayedCallNextFrame);
//     GetDelayedCallManager().CancelDelayedCalls(PPtr<Object>(behaviour), &Resume, nullptr, nullptr);
//
// The player loop runs DelayedCallManager::Update with the mask of each phase. Callbacks run
// after their call left the set, so they may schedule, cancel or destroy freely during a pass.
// A call scheduled during a pass never runs in that same pass. Main thread only.

// The work; object is the resolved object the call belongs to.
typedef void DelayedFunction(Object* object, void* userData);
// Frees the user data of a call that ends or is cancelled.
typedef void CleanupUserData(void* userData);
// Decides, for a cancel or query, whether a call with callUserData matches the given userData.
typedef bool ShouldCancelCall(void* callUserData, void* userData);

enum DelayedCallMode
{
    kDelayedCallFixedStep = 1,        // after each fixed step, behind the physics step
    kDelayedCallAfterUpdate = 2,      // after the Update pass and again after the LateUpdate pass
    kDelayedCallFrameStart = 4,       // at the start of the frame, after the time update
    kDelayedCallNextFrame = 8,        // not a phase: never before the next frame
    kDelayedCallAfterLevelLoad = 16,  // after a level has been loaded
    kDelayedCallEndOfFrame = 32       // after rendering, before the frame ends
};

// One scheduled call.
struct DelayedCall
{
    float time = 0.0F;        // game time at or after which it is due
    int frame = -1;           // earliest frame count at which it may run; -1 = any
    float repeatRate = 0.0F;  // added to time after each run of a repeating call
    bool repeat = false;
    void* userData = nullptr;
    DelayedFunction* callback = nullptr;
    CleanupUserData* cleanup = nullptr;
    int object = 0;           // instance ID
    int mode = 0;             // DelayedCallMode bits
    int timeStamp = 0;        // the pass counter at scheduling time

    // By time only: equal times stay in insertion order.
    bool operator<(const DelayedCall& other) const { return time < other.time; }
};

// Every node of every call set comes from one process-wide pool of one-node blocks, created on
// first use and destroyed with the other registered pools at engine clean-up.
void* AllocateDelayedCallNode(size_t size);
void FreeDelayedCallNode(void* node, size_t size);

template<class T>
class DelayedCallNodeAllocator
{
public:
    typedef T value_type;

    DelayedCallNodeAllocator() noexcept = default;
    template<class U>
    DelayedCallNodeAllocator(const DelayedCallNodeAllocator<U>&) noexcept {}

    T* allocate(size_t count);
    void deallocate(T* node, size_t count) noexcept;

    template<class U>
    bool operator==(const DelayedCallNodeAllocator<U>&) const noexcept { return true; }
    template<class U>
    bool operator!=(const DelayedCallNodeAllocator<U>&) const noexcept { return false; }
};

// Class 98, the manager of context slot 8; no serialized fields.
class DelayedCallManager : public GlobalGameManager
{
    TAMSO_OBJECT_CLASS(DelayedCallManager, GlobalGameManager)

public:
    typedef std::multiset<DelayedCall, std::less<DelayedCall>, DelayedCallNodeAllocator<DelayedCall>> Container;

    DelayedCallManager(MemLabelId label, ObjectCreationMode mode);
    // Runs every pending cleanup.
    ~DelayedCallManager() override;

    // The pass of one player-loop phase: runs, in time order, every due call whose mode shares a
    // bit with mask. A repeating call whose time does not advance runs at most once per pass.
    virtual void Update(int mask);

    // Removes (with cleanup) every call of the object and callback that the predicate accepts,
    // or all of them without a predicate.
    void CancelDelayedCalls(PPtr<Object> object, DelayedFunction* callback, ShouldCancelCall* predicate,
                            void* userData);
    // Removes (with cleanup) every call of the object whose callback is a or b.
    void CancelCallsOfObject(PPtr<Object> object, DelayedFunction* a, DelayedFunction* b);
    bool HasDelayedCall(PPtr<Object> object, DelayedFunction* callback, ShouldCancelCall* predicate,
                        void* userData) const;
    // Runs every cleanup that has user data, then forgets every call.
    void ClearAll();

    // Called by ScheduleDelayedCall: the call goes behind every call with the same time.
    void Insert(const DelayedCall& call);
    int GetUpdateCount() const { return m_UpdateCount; }
    size_t GetCallCount() const { return m_CallObjects.size(); }

private:
    // Keeps m_NextIterator valid; the cleanup runs when asked and both it and user data are set.
    void Remove(Container::iterator call, bool runCleanup);

    Container m_CallObjects;
    Container::iterator m_NextIterator;
    int m_UpdateCount = 0;
};

// The manager of context slot 8; GetDelayedCallManagerPtr gives null while there is none.
DelayedCallManager& GetDelayedCallManager();
DelayedCallManager* GetDelayedCallManagerPtr();

// Schedules a call at the current game time plus delay (a delay of exactly 0 makes it due at
// once, in the next matching pass); repeatRate 0 runs it once. A delay or repeat rate that is
// not a number (a script's Invoke or WaitForSeconds) counts as 0: the calls stay ordered by
// time, which a NaN would break for every call behind it. Without a manager nothing is
// scheduled and the cleanup runs at once.
void ScheduleDelayedCall(DelayedFunction* callback, PPtr<Object> object, float delay, void* userData,
                         float repeatRate, CleanupUserData* cleanup, int mode);

template<class T>
T* DelayedCallNodeAllocator<T>::allocate(size_t count)
{
    return static_cast<T*>(AllocateDelayedCallNode(sizeof(T) * count));
}

template<class T>
void DelayedCallNodeAllocator<T>::deallocate(T* node, size_t count) noexcept
{
    FreeDelayedCallNode(node, sizeof(T) * count);
}
