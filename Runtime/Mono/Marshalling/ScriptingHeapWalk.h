#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

struct TamsoLivenessState;

// Told of every engine object whose managed wrapper a heap walk reaches, by the instance ID the
// wrapper holds. It runs while the world is stopped: it must not allocate managed objects, load
// classes or wait for another thread.
class IScriptingHeapWalkListener
{
public:
    virtual void OnEngineObjectReached(int instanceID) = 0;

protected:
    ~IScriptingHeapWalkListener() = default;
};

// The stop-the-world reachability walk over the managed heap that the unused-asset collection
// runs: finds the wrappers of engine objects that static fields, or roots the caller names, still
// reach through any chain of managed objects, each once per walk. From construction to destruction
// the collector's lock is held and every other thread of the runtime is stopped; the calls run on
// the constructing thread. Without the script manager or the engine's Object class the walk is
// inactive and finds nothing.
class ScriptingHeapWalk
{
public:
    // expectedCount sizes the walk's tables (the engine objects that may be reached).
    ScriptingHeapWalk(IScriptingHeapWalkListener& listener, int expectedCount);
    // Restarts the world.
    ~ScriptingHeapWalk();
    ScriptingHeapWalk(const ScriptingHeapWalk&) = delete;
    ScriptingHeapWalk& operator=(const ScriptingHeapWalk&) = delete;

    bool IsActive() const { return m_State != nullptr; }
    // From every static field that may hold references, thread-static and context-static ones too.
    void WalkFromStatics();
    // From one object, which is scanned, not reported; null is ignored.
    void WalkFromRoot(ScriptingObjectPtr root);

private:
    IScriptingHeapWalkListener& m_Listener;
    TamsoLivenessState* m_State = nullptr;
};
