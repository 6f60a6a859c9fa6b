#pragma once

#include <cstdint>

#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

typedef uintptr_t ScriptingThreadID; // 0 = none

// Lets threads other than the main thread run managed code. Attach and detach nest: a thread's
// slot lives from its first attach until its count is back at 0.
ScriptingThreadID AttachCurrentThreadToScripting(ScriptingDomainPtr domain);
bool DetachCurrentThreadFromScripting();

// True when the calling thread may call managed code (the main thread always may).
bool IsCurrentThreadAttachedToScripting();

// The threads the engine attached and has not detached yet, the main thread aside.
int CountAttachedScriptingThreads();

// The domain the calling thread runs managed code in, which other threads attach to for their
// callbacks; null while the runtime does not run or the thread is not attached.
ScriptingDomainPtr GetCurrentScriptingDomain();

// Attaches a thread other than the main thread to the runtime for its lifetime; the main thread
// never needs it, and a null domain attaches nothing.
class ScriptingThreadScope
{
public:
    explicit ScriptingThreadScope(ScriptingDomainPtr domain)
        : m_Attached(!Thread::CurrentThreadIsMainThread() && domain != nullptr && AttachCurrentThreadToScripting(domain) != 0)
    {
    }
    ~ScriptingThreadScope()
    {
        if (m_Attached)
            DetachCurrentThreadFromScripting();
    }
    ScriptingThreadScope(const ScriptingThreadScope&) = delete;
    ScriptingThreadScope& operator=(const ScriptingThreadScope&) = delete;

private:
    bool m_Attached;
};

// Attaches a thread that runs managed code for its whole life (the loading thread) while the object
// lives, outside the table of attached threads; a null domain attaches nothing.
class ScriptingThreadAttachment
{
public:
    explicit ScriptingThreadAttachment(ScriptingDomainPtr domain);
    ~ScriptingThreadAttachment();
    ScriptingThreadAttachment(const ScriptingThreadAttachment&) = delete;
    ScriptingThreadAttachment& operator=(const ScriptingThreadAttachment&) = delete;

private:
    bool m_Attached;
};

// The table behind the two calls: 4 slots under one mutex. The runtime's own attach and detach
// are passed in, so the table runs without the runtime too.
class AttachedScriptingThreadTable
{
public:
    typedef MonoThread* (*AttachFunction)(ScriptingDomainPtr domain);
    typedef void (*DetachFunction)(MonoThread* thread);

    enum { kSlotCount = 4 };

    AttachedScriptingThreadTable(AttachFunction attach, DetachFunction detach) : m_Attach(attach), m_Detach(detach) {}
    AttachedScriptingThreadTable(const AttachedScriptingThreadTable&) = delete;
    AttachedScriptingThreadTable& operator=(const AttachedScriptingThreadTable&) = delete;

    // The thread's ID when it is attached afterwards, 0 when every slot holds another thread.
    ScriptingThreadID Attach(ScriptingThreadID thread, ScriptingDomainPtr domain);
    // False when the thread holds no slot.
    bool Detach(ScriptingThreadID thread);
    // The threads holding a slot.
    int CountAttached();

private:
    struct AttachedScriptingThread
    {
        ScriptingThreadID threadID;
        MonoThread* thread;
        int32_t refCount;
    };

    AttachedScriptingThread m_Slots[kSlotCount] = {};
    Mutex m_Mutex;
    AttachFunction m_Attach;
    DetachFunction m_Detach;
};
