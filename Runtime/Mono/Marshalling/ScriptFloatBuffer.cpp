/*
 * Makes one managed float array up front and afterwards changes only its visible length, so
 * lending it allocates nothing. The constructor does all the work that can fail and leaves the
 * array pointer null when it does; lending and reading test only that pointer.
 */
#include "Runtime/Mono/Marshalling/ScriptFloatBuffer.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrayLength.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"

ScriptFloatBuffer::ScriptFloatBuffer(int capacity) : m_Capacity(capacity > 0 ? capacity : 0)
{
    Object* const manager = GetManagerPtrFromContext(kMonoManagerSlot);
    if (manager == nullptr)
        return;
    const ScriptingClassPtr floatClass = static_cast<ScriptingManager*>(manager)->GetCommonClasses().floatSingle;
    if (floatClass == nullptr || GetScriptingArrayLengthOffset() < 0)
        return;
    m_Array = CreateScriptingArray(floatClass, m_Capacity);
    if (m_Array == nullptr)
        return;
    // The array is otherwise referenced only from this native object, so the handle is what keeps
    // it alive.
    m_Handle = ScriptingGCHandleNew(reinterpret_cast<ScriptingObjectPtr>(m_Array));
    m_Length = m_Capacity;
}

ScriptFloatBuffer::~ScriptFloatBuffer()
{
    if (m_Handle != 0)
        ScriptingGCHandleFree(m_Handle);
}

ScriptingArrayPtr ScriptFloatBuffer::Lend(int length)
{
    if (m_Array == nullptr)
        return nullptr;
    // A repeated length skips the header write. With capacity 1024, Lend(4096) stores and records
    // 1024.
    if (length != m_Length)
        m_Length = SetScriptingArrayVisibleLength(m_Array, length, m_Capacity);
    return m_Array;
}

float* ScriptFloatBuffer::GetSamples() const
{
    return m_Array != nullptr ? GetScriptingArrayElements<float>(m_Array) : nullptr;
}
