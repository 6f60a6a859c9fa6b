#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"

#include <pthread.h>

#include <atomic>

#include "Runtime/Mono/Embedding/MonoIncludes.h"

ScriptingThreadID AttachedScriptingThreadTable::Attach(ScriptingThreadID thread, ScriptingDomainPtr domain)
{
    Mutex::AutoLock lock(m_Mutex);
    for (AttachedScriptingThread& slot : m_Slots)
    {
        if (slot.threadID == thread)
        {
            ++slot.refCount;
            return thread;
        }
        if (slot.threadID == 0)
        {
            slot.threadID = thread;
            slot.thread = m_Attach(domain);
            slot.refCount = 1;
            return thread;
        }
    }
    return 0;
}

bool AttachedScriptingThreadTable::Detach(ScriptingThreadID thread)
{
    Mutex::AutoLock lock(m_Mutex);
    for (AttachedScriptingThread& slot : m_Slots)
    {
        if (slot.threadID != thread)
            continue;
        if (--slot.refCount == 0)
        {
            m_Detach(slot.thread);
            slot = AttachedScriptingThread();
        }
        return true;
    }
    return false;
}

int AttachedScriptingThreadTable::CountAttached()
{
    Mutex::AutoLock lock(m_Mutex);
    int count = 0;
    for (const AttachedScriptingThread& slot : m_Slots)
        count += slot.threadID != 0 ? 1 : 0;
    return count;
}

namespace
{
// Threads attached for their whole life, outside the table.
std::atomic<int> s_LifetimeAttachments{0};

AttachedScriptingThreadTable& GetAttachedThreads()
{
    static AttachedScriptingThreadTable table(&mono_thread_attach, &mono_thread_detach);
    return table;
}

ScriptingThreadID CurrentThreadID()
{
    return static_cast<ScriptingThreadID>(pthread_self());
}
}

ScriptingThreadID AttachCurrentThreadToScripting(ScriptingDomainPtr domain)
{
    return GetAttachedThreads().Attach(CurrentThreadID(), domain);
}

bool DetachCurrentThreadFromScripting()
{
    return GetAttachedThreads().Detach(CurrentThreadID());
}

int CountAttachedScriptingThreads()
{
    return GetAttachedThreads().CountAttached() + s_LifetimeAttachments.load();
}

bool IsCurrentThreadAttachedToScripting()
{
    // Debian's runtime asserts in mono_thread_current on a thread it does not know; a thread
    // it knows has a current domain.
    return mono_domain_get() != nullptr;
}

ScriptingThreadAttachment::ScriptingThreadAttachment(ScriptingDomainPtr domain) : m_Attached(domain != nullptr)
{
    if (m_Attached)
    {
        mono_thread_attach(domain);
        ++s_LifetimeAttachments;
    }
}

ScriptingThreadAttachment::~ScriptingThreadAttachment()
{
    if (m_Attached)
    {
        mono_thread_detach(mono_thread_current());
        --s_LifetimeAttachments;
    }
}

ScriptingDomainPtr GetCurrentScriptingDomain()
{
    return mono_domain_get();
}
