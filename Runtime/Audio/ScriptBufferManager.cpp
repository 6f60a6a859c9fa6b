#include "Runtime/Audio/ScriptBufferManager.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/ScriptingArrayLength.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"

ScriptBufferManager::ScriptBufferManager(int filterCapacity) : m_FilterCapacity(filterCapacity > 0 ? filterCapacity : 0)
{
    Make(m_Reader, m_ReaderCapacity);
    Make(m_Filter, m_FilterCapacity);
}

ScriptBufferManager::~ScriptBufferManager()
{
    for (PinnedArray* pinned : {&m_Reader, &m_Filter})
    {
        if (pinned->handle != 0)
            ScriptingGCHandleFree(pinned->handle);
    }
}

void ScriptBufferManager::Make(PinnedArray& pinned, int capacity)
{
    // Without the scripting runtime there is nothing to lend.
    Object* manager = GetManagerPtrFromContext(kMonoManagerSlot);
    if (manager == nullptr)
        return;
    ScriptingClassPtr floatClass = static_cast<ScriptingManager*>(manager)->GetCommonClasses().floatSingle;
    if (floatClass == nullptr || GetScriptingArrayLengthOffset() < 0)
        return;
    pinned.array = CreateScriptingArray(floatClass, capacity);
    if (pinned.array == nullptr)
        return;
    pinned.handle = ScriptingGCHandleNew(reinterpret_cast<ScriptingObjectPtr>(pinned.array));
    pinned.length = capacity;
}

ScriptingArrayPtr ScriptBufferManager::Lend(PinnedArray& pinned, int length, int capacity)
{
    if (pinned.array == nullptr)
        return nullptr;
    if (length != pinned.length)
        pinned.length = SetScriptingArrayVisibleLength(pinned.array, length, capacity);
    return pinned.array;
}

ScriptingArrayPtr ScriptBufferManager::GetPCMReadArray(int length)
{
    return Lend(m_Reader, length, m_ReaderCapacity);
}

ScriptingArrayPtr ScriptBufferManager::GetDSPFilterArray(int length)
{
    return Lend(m_Filter, length, m_FilterCapacity);
}
