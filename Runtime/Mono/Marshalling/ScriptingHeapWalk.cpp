/*
 * Drives the runtime's liveness walk and translates each managed wrapper it reaches into an
 * instance ID for the listener. The constructor opens the walk, the two walk calls feed it roots,
 * and the destructor closes it; a null state turns all of them into no-ops.
 */
#include "Runtime/Mono/Marshalling/ScriptingHeapWalk.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/Embedding/MonoHeapLiveness.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"

namespace
{
// The walk hands over wrappers in batches. The cast back from void* is valid because the
// constructor passes the address of an IScriptingHeapWalkListener.
void ReportReached(MonoObject** objects, int count, void* listener)
{
    for (int i = 0; i < count; ++i)
        static_cast<IScriptingHeapWalkListener*>(listener)->OnEngineObjectReached(
            GetInstanceIDFromScriptingWrapper(AsScripting(objects[i])));
}
}

ScriptingHeapWalk::ScriptingHeapWalk(IScriptingHeapWalkListener& listener, int expectedCount) : m_Listener(listener)
{
    // The manager is tested first because the walk needs the engine's Object class as its filter.
    MonoClass* const engineObjectClass =
        GetScriptingManagerPtr() != nullptr ? AsMono(GetScriptingManager().GetScriptingClassForClassID(ClassID(Object))) : nullptr;
    if (engineObjectClass != nullptr)
        m_State = mono_tamso_liveness_begin(engineObjectClass, expectedCount, &ReportReached, &m_Listener);
}

ScriptingHeapWalk::~ScriptingHeapWalk()
{
    if (m_State != nullptr)
        mono_tamso_liveness_end(m_State);
}

void ScriptingHeapWalk::WalkFromStatics()
{
    if (m_State != nullptr)
        mono_tamso_liveness_from_statics(m_State);
}

void ScriptingHeapWalk::WalkFromRoot(ScriptingObjectPtr root)
{
    if (m_State != nullptr && root != nullptr)
        mono_tamso_liveness_from_root(AsMono(root), m_State);
}
