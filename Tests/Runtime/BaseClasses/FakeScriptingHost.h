/*
 * Takes the place of the scripting runtime while an instance is alive, by occupying the
 * IScriptingHost seam. Code under test reaches it through that seam, and a test then reads the
 * live handles and cleared wrappers to see what was requested. A wrapper is made by
 * GetOrCreateScriptingWrapper, which passes a new token to BindScriptingWrapper to be stored on
 * the object. Questions about classes, arrays, strings and scripts get fixed answers such as null,
 * zero or false.
 */
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Utilities/Seam.h"

// A scripting host for tests: managed objects are plain tokens, handles are counted, wrappers are
// made on demand, and a raised exception becomes a C++ exception the test can catch.
class FakeScriptingHost : public IScriptingHost
{
public:
    // The text given to RaiseTamsoException can be read back with what().
    struct RaisedException : std::runtime_error
    {
        using std::runtime_error::runtime_error;
    };

    // The former host is read in the initializer list, before the body replaces it; the other way
    // round, the host would save itself.
    FakeScriptingHost() : m_Previous(Seams::Get<IScriptingHost>()) { Seams::Set<IScriptingHost>(this); }
    // Hosts must be destroyed in the reverse order of their creation. If an outer host went first,
    // the inner one would later put back a pointer to a destroyed object.
    ~FakeScriptingHost() override { Seams::Set<IScriptingHost>(m_Previous); }

    // A distinct fake managed object.
    ScriptingObjectPtr NewManagedObject()
    {
        // Each token has its own allocation, so its address is unique and stays the same when the
        // vector grows. Tokens live until the host is destroyed.
        m_Objects.push_back(std::make_unique<char>(0));
        // The pointer serves as an identity only. One char lies behind it, so it must not be read
        // as a real managed object.
        return reinterpret_cast<ScriptingObjectPtr>(m_Objects.back().get());
    }

    ScriptingGCHandle GCHandleNew(ScriptingObjectPtr object) override
    {
        // Handles count up from 1 and a freed number is not handed out again. Two handles for one
        // object are two entries: after freeing 1, the object is still held by 2.
        const ScriptingGCHandle handle = m_NextHandle++;
        m_LiveHandles[handle] = object;
        return handle;
    }
    // Erasing a handle that is not in the map does nothing.
    void GCHandleFree(ScriptingGCHandle handle) override { m_LiveHandles.erase(handle); }
    void ClearCachedNativePointer(Object&, ScriptingObjectPtr wrapper) override { m_ClearedWrappers.push_back(wrapper); }
    ScriptingObjectPtr BindScriptingWrapper(Object& object, ScriptingObjectPtr freshWrapper) override
    {
        // The lock covers both the check and the store, so two threads cannot each bind a wrapper
        // to the same object.
        ObjectLifetimeLock lock;
        // The first wrapper wins and freshWrapper is dropped, so callers must go on with the
        // returned pointer and not with the one they passed in.
        if (object.GetCachedScriptingObject() != nullptr)
            return object.GetCachedScriptingObject();
        object.SetCachedScriptingObject(freshWrapper);
        return freshWrapper;
    }
    ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object) override
    {
        if (object == nullptr)
            return nullptr;
        // Checked before NewManagedObject so that no token is made for an object that already has
        // a wrapper.
        if (object->GetCachedScriptingObject() != nullptr)
            return object->GetCachedScriptingObject();
        return BindScriptingWrapper(*object, NewManagedObject());
    }

    ScriptingClassPtr GetScriptingClassForClassID(int) override { return nullptr; }
    ScriptingClassPtr GetClassFromSystemType(ScriptingObjectPtr) override { return nullptr; }
    ScriptingClassPtr GetScriptingObjectClass(ScriptingObjectPtr) override { return nullptr; }
    bool ScriptingClassIsSubclassOf(ScriptingClassPtr, ScriptingClassPtr) override { return false; }
    bool ScriptingClassIsEnum(ScriptingClassPtr) override { return false; }
    const char* GetScriptingClassName(ScriptingClassPtr) override { return ""; }
    const char* GetScriptingClassNamespace(ScriptingClassPtr) override { return ""; }
    ScriptingClassPtr GetMonoBehaviourClass() override { return nullptr; }

    int GetScriptingArraySize(ScriptingArrayPtr) override { return 0; }
    ScriptingObjectPtr GetScriptingArrayObjectElement(ScriptingArrayPtr, int) override { return nullptr; }
    EngineString ScriptingStringArgToStdString(ScriptingStringPtr) override { return EngineString(); }

    // Throwing meets the noreturn promise: control leaves the caller just as it would with a real
    // managed exception.
    [[noreturn]] void RaiseTamsoException(const char* message) override { throw RaisedException(message); }

    Object* FindScriptForScriptingClass(ScriptingClassPtr) override { return nullptr; }
    Object* FindScriptByClassName(const char*) override { return nullptr; }
    Object* CreateScriptForScriptingClass(ScriptingClassPtr) override { return nullptr; }
    ScriptingClassPtr GetScriptClass(Object&) override { return nullptr; }
    int GetScriptTypeStatus(Object&) override { return -1; }
    bool IsEditorScript(Object&) override { return false; }

    ScriptingClassPtr GetScriptComponentClass(Object&) override { return nullptr; }
    EngineString GetScriptComponentTypeName(Object&) override { return EngineString(); }
    bool SetScript(Object&, int, ScriptingObjectPtr) override { return false; }
    bool IsScriptComponentBeingDestroyed(Object&) override { return false; }
    void PrepareScriptShell(Object&, Object&) override {}
    ScriptingArrayPtr GetRequiredComponentTypesOfClass(ScriptingClassPtr) override { return nullptr; }
    ScriptingArrayPtr GetRequiredComponentTypesOfScriptComponent(Object&) override { return nullptr; }

    size_t LiveHandleCount() const { return m_LiveHandles.size(); }
    bool HoldsHandleFor(ScriptingObjectPtr object) const
    {
        // The map is keyed by handle, so finding a target takes a scan. One remaining handle is
        // enough for true.
        for (const auto& [handle, target] : m_LiveHandles)
        {
            if (target == object)
                return true;
        }
        return false;
    }
    // Wrappers appear in the order they were cleared, with repeats kept.
    const std::vector<ScriptingObjectPtr>& ClearedWrappers() const { return m_ClearedWrappers; }

private:
    // Not owned, only put back into the seam; may be null.
    IScriptingHost* m_Previous;
    std::vector<std::unique_ptr<char>> m_Objects;
    std::map<ScriptingGCHandle, ScriptingObjectPtr> m_LiveHandles;
    std::vector<ScriptingObjectPtr> m_ClearedWrappers;
    ScriptingGCHandle m_NextHandle = 1;
};
