/*
 * Queues Game Center answers and passes them to static methods of a managed class.
 * QueueGameCenterCallback adds an entry under the mutex, and each DeliverGameCenterCallback call
 * handles at most one, so three answers need three calls. The managed call runs inside a thread
 * scope for the remembered scripting domain.
 */
#include "Runtime/Misc/Services/GameCenterCallbacks.h"

#include <atomic>
#include <deque>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Mono/AttachedScriptingThreads.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct QueuedAnswer
{
    // Only the pointer is stored, so the text must outlive the queue entry; string literals do.
    const char* method;
    int value;
};

struct AnswerQueue
{
    Mutex mutex;
    std::deque<QueuedAnswer, stl_allocator<QueuedAnswer, kMemManager>> entries;
};

AnswerQueue& Queue()
{
    static AnswerQueue queue;
    return queue;
}

ScriptingClassPtr s_CallbackClass = nullptr;
std::atomic<ScriptingDomainPtr> s_Domain{nullptr};
}

void QueueGameCenterCallback(const char* method, int value)
{
    AnswerQueue& queue = Queue();
    Mutex::AutoLock lock(queue.mutex);
    queue.entries.push_back({method, value});
}

void DeliverGameCenterCallback()
{
    AnswerQueue& queue = Queue();
    Mutex::AutoLock lock(queue.mutex);
    if (queue.entries.empty())
        return;
    // Copied, so the answer does not refer into the deque while the managed method runs.
    const QueuedAnswer answer = queue.entries.front();
    if (answer.method != nullptr)
        CallGameCenterCallbackNow(answer.method, answer.value);
    // Tested again after the call, since pop_front on an empty deque is undefined.
    if (!queue.entries.empty())
        queue.entries.pop_front();
}

void ClearGameCenterCallbacks()
{
    AnswerQueue& queue = Queue();
    Mutex::AutoLock lock(queue.mutex);
    queue.entries.clear();
}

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
    void* arguments[] = {&value};
    // The sentinel value means a method without parameters, so it cannot be delivered as a real
    // argument.
    CallGameCenterCallbackNow(method, value == kGameCenterNoArgument ? nullptr : arguments);
}

void CallGameCenterCallbackNow(const char* method, ScriptingObjectPtr argument)
{
    void* arguments[] = {argument};
    CallGameCenterCallbackNow(method, arguments);
}

void RememberGameCenterDomain()
{
    ScriptingDomainPtr expected = nullptr;
    // Only the first non-null domain is kept; later calls leave it unchanged.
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
    // An explicitly set class takes precedence over the one from the script manager.
    if (s_CallbackClass != nullptr)
        return s_CallbackClass;
    MonoManager* const manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().gameCenterPlatform : nullptr;
}
