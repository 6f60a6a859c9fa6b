/*
 * Implements IScriptingHost on top of the Mono runtime, so that code knowing only the interface
 * can reach handles, wrappers, classes, arrays, strings and exceptions. The class has no fields:
 * its methods forward to free functions, adapt arguments or give a fixed answer. A single static
 * instance serves all callers; InstallMonoScriptingHost publishes its address and
 * UninstallMonoScriptingHost withdraws it.
 */
#include "Runtime/Mono/MonoScriptingHost.h"

#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace
{
// Script assets and script components arrive with their own classes; until then there are none,
// and the queries about them answer with nothing.
class MonoScriptingHost : public IScriptingHost
{
public:
    ScriptingGCHandle GCHandleNew(ScriptingObjectPtr object) override { return ScriptingGCHandleNew(object); }
    void GCHandleFree(ScriptingGCHandle handle) override { ScriptingGCHandleFree(handle); }
    void ClearCachedNativePointer(ScriptingObjectPtr wrapper) override { ClearScriptingWrapperCachedPtr(wrapper); }
    ScriptingObjectPtr BindScriptingWrapper(Object& object, ScriptingObjectPtr freshWrapper) override
    {
        // The free function takes the wrapper first and the object as a pointer, the reverse of
        // the interface's order.
        return ::BindScriptingWrapper(freshWrapper, &object);
    }
    // The leading :: is needed here and in the other methods that share a name with their free
    // function: without it this call would find the method itself and recurse without end.
    ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object) override { return ::GetOrCreateScriptingWrapper(object); }

    ScriptingClassPtr GetScriptingClassForClassID(int classID) override { return GetScriptingClassForClassIDChecked(classID); }
    ScriptingClassPtr GetClassFromSystemType(ScriptingObjectPtr systemType) override { return GetScriptingObjectTypeClass(systemType); }
    ScriptingClassPtr GetScriptingObjectClass(ScriptingObjectPtr object) override { return ::GetScriptingObjectClass(object); }
    bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) override
    {
        return ::ScriptingClassIsSubclassOf(klass, base);
    }
    const char* GetScriptingClassName(ScriptingClassPtr klass) override { return ::GetScriptingClassName(klass); }
    const char* GetScriptingClassNamespace(ScriptingClassPtr klass) override { return ::GetScriptingClassNamespace(klass); }
    ScriptingClassPtr GetMonoBehaviourClass() override
    {
        // The manager may not exist, for example before start-up or after shutdown; callers then
        // get a null class.
        MonoManager* manager = GetMonoManagerPtr();
        return manager != nullptr ? manager->GetCommonClasses().monoBehaviour : nullptr;
    }

    int GetScriptingArraySize(ScriptingArrayPtr array) override { return ::GetScriptingArraySize(array); }
    ScriptingObjectPtr GetScriptingArrayObjectElement(ScriptingArrayPtr array, int index) override
    {
        return ::GetScriptingArrayObjectElement(array, index);
    }
    EngineString ScriptingStringArgToStdString(ScriptingStringPtr text) override
    {
        std::string converted;
        ::ScriptingStringArgToStdString(converted, text);
        // The size is passed along with the data, so the copy does not depend on a terminating
        // zero and text with a zero character inside keeps its full length.
        return EngineString(converted.data(), converted.size());
    }

    [[noreturn]] void RaiseTamsoException(const char* message) override { RaiseTamsoExceptionMessage(message); }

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
    ScriptingArrayPtr GetRequiredComponentTypesOfClass(ScriptingClassPtr) override { return nullptr; }
    ScriptingArrayPtr GetRequiredComponentTypesOfScriptComponent(Object&) override { return nullptr; }
};

// Has static storage, so the address handed to SetScriptingHost stays valid until the program
// ends.
MonoScriptingHost s_Host;
}

void InstallMonoScriptingHost()
{
    SetScriptingHost(&s_Host);
}

void UninstallMonoScriptingHost()
{
    // Withdraws the host only while it is the installed one; a different host set in the meantime
    // stays in place.
    if (GetScriptingHost() == &s_Host)
        SetScriptingHost(nullptr);
}
