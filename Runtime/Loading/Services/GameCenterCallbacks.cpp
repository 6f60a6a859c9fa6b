/*
 * Carries game service answers from any thread to static methods of a managed class. Named answers
 * and posted calls share one locked queue in arrival order, and the main thread empties it up to
 * and including one named answer per delivery. Direct calls skip the queue and attach the calling
 * thread to the domain remembered earlier, so RememberGameCenterDomain has to run before other
 * threads make them.
 */
#include "Runtime/Loading/Services/GameCenterCallbacks.h"

#include <atomic>
#include <deque>
#include <utility>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// A named answer, or a posted call when the method is null.
struct QueuedAnswer
{
    const char* method = nullptr;
    int value = kGameCenterNoArgument;
    OwnedPtr<PostedGameCenterCall, kMemManager> call;
};

struct AnswerQueue
{
    Mutex mutex;
    std::deque<QueuedAnswer, stl_allocator<QueuedAnswer, kMemManager>> entries;
};

// Built on first use, which C++ makes thread-safe, so a thread may post before anything else here
// has run.
AnswerQueue& Queue()
{
    static AnswerQueue queue;
    return queue;
}

ScriptingClassPtr s_CallbackClass = nullptr;
// Atomic because the main thread sets it while other threads read it for their direct calls.
std::atomic<ScriptingDomainPtr> s_Domain{nullptr};
}

void QueueGameCenterCallback(const char* method, int value)
{
    AnswerQueue& queue = Queue();
    Mutex::AutoLock lock(queue.mutex);
    queue.entries.push_back({method, value, nullptr});
}

void PostGameCenterCall(OwnedPtr<PostedGameCenterCall, kMemManager> call)
{
    AnswerQueue& queue = Queue();
    Mutex::AutoLock lock(queue.mutex);
    queue.entries.push_back({nullptr, kGameCenterNoArgument, std::move(call)});
}

// Each entry is taken under the lock and runs outside it: an answer may take locks of its own
// that the threads posting answers hold while they post.
void DeliverGameCenterCallback()
{
    AnswerQueue& queue = Queue();
    // With A() and B() posted, then "X" and "Y" queued, one delivery runs A, B and X and leaves
    // "Y" for the next. A call that posts another while no named answer waits has it run in this
    // same delivery.
    for (;;)
    {
        QueuedAnswer answer;
        {
            Mutex::AutoLock lock(queue.mutex);
            if (queue.entries.empty())
                return;
            answer = std::move(queue.entries.front());
            queue.entries.pop_front();
        }
        if (answer.method != nullptr)
        {
            CallGameCenterCallbackNow(answer.method, answer.value);
            return;
        }
        if (answer.call != nullptr)
            answer.call->Run();
    }
}

void ClearGameCenterCallbacks()
{
    AnswerQueue& queue = Queue();
    Mutex::AutoLock lock(queue.mutex);
    queue.entries.clear();
}

// All the direct forms end here. Without a class the call is logged and dropped, so the caller
// gets no sign that the method did not run.
void CallGameCenterCallbackNow(const char* method, void** arguments)
{
    const ScriptingClassPtr klass = GetGameCenterCallbackClass();
    if (klass == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s because the class %s couldn't be found.", method, "GameCenterPlatform").c_str());
        return;
    }
    ScriptingThreadScope attached(GetGameCenterDomain());
    CallStaticMethod(klass, method, arguments);
}

void CallGameCenterCallbackNow(const char* method, int value)
{
    // The runtime takes an int by address; the parameter's own address is good because the call
    // finishes before this returns. A value of 0 is passed as an argument, while -1000 gives a
    // null list.
    void* arguments[] = {&value};
    CallGameCenterCallbackNow(method, value == kGameCenterNoArgument ? nullptr : arguments);
}

// A managed object goes into the list as the reference itself, not as the address of a variable
// holding it.
void CallGameCenterCallbackNow(const char* method, ScriptingObjectPtr argument)
{
    void* arguments[] = {argument};
    CallGameCenterCallbackNow(method, arguments);
}

// The exchange succeeds only while the slot is null, so a later call from another domain leaves
// the first one in place.
void RememberGameCenterDomain()
{
    ScriptingDomainPtr expected = nullptr;
    s_Domain.compare_exchange_strong(expected, GetCurrentScriptingDomain());
}

ScriptingDomainPtr GetGameCenterDomain()
{
    return s_Domain.load();
}

void SetGameCenterCallbackClass(ScriptingClassPtr klass)
{
    s_CallbackClass = klass;
}

ScriptingClassPtr GetGameCenterCallbackClass()
{
    if (s_CallbackClass != nullptr)
        return s_CallbackClass;
    // Looked up on each call and not stored, so the class is found as soon as the manager exists.
    MonoManager* const manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().gameCenterPlatform : nullptr;
}
