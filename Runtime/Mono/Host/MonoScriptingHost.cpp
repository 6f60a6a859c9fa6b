/*
 * Connects engine code that knows only IScriptingHost to the Mono scripting layer. A single
 * adapter object without fields is placed in the IScriptingHost seam, and its overrides forward to
 * free functions, to the MonoManager, or to the MonoScript or MonoBehaviour they are given,
 * converting types where the two sides differ. Scripts and components arrive as plain Object
 * references and are downcast here. Installing publishes the adapter; uninstalling withdraws it
 * and then clears the bound scripting objects.
 */
#include "Runtime/Mono/Host/MonoScriptingHost.h"

#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/BoundScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"
#include "Runtime/Mono/ScriptComponents/MonoScript.h"
#include "Runtime/Mono/ScriptComponents/ScriptSetSearch.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
// The cast is not checked at run time: the caller must pass an object that really is a MonoScript,
// since any other type is undefined behaviour.
MonoScript& AsScript(Object& script)
{
    return static_cast<MonoScript&>(script);
}

// Has the same precondition as AsScript, here for MonoBehaviour.
MonoBehaviour& AsScriptComponent(Object& component)
{
    return static_cast<MonoBehaviour&>(component);
}

class MonoScriptingHost : public IScriptingHost
{
public:
    ScriptingGCHandle GCHandleNew(ScriptingObjectPtr object) override { return ScriptingGCHandleNew(object); }
    void GCHandleFree(ScriptingGCHandle handle) override { ScriptingGCHandleFree(handle); }
    // Cuts the link from both ends: the binding kept for the native object goes, and so does the
    // native pointer cached in the wrapper. Doing only one would leave the other side still
    // pointing across.
    void ClearCachedNativePointer(Object& object, ScriptingObjectPtr wrapper) override
    {
        RemoveBoundScriptingObject(object);
        ClearScriptingWrapperCachedPtr(wrapper);
    }
    // The free function takes the wrapper first and the object second, the reverse of this
    // interface.
    ScriptingObjectPtr BindScriptingWrapper(Object& object, ScriptingObjectPtr freshWrapper) override
    {
        return ::BindScriptingWrapper(freshWrapper, &object);
    }
    // The leading :: matters in these overrides. Inside the class the bare name finds the member
    // first, so here the method would call itself without end.
    ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object) override { return ::GetOrCreateScriptingWrapper(object); }

    ScriptingClassPtr GetScriptingClassForClassID(int classID) override { return GetScriptingClassForClassIDChecked(classID); }
    ScriptingClassPtr GetClassFromSystemType(ScriptingObjectPtr systemType) override { return GetScriptingObjectTypeClass(systemType); }
    ScriptingClassPtr GetScriptingObjectClass(ScriptingObjectPtr object) override { return ::GetScriptingObjectClass(object); }
    bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) override
    {
        return ::ScriptingClassIsSubclassOf(klass, base);
    }
    bool ScriptingClassIsEnum(ScriptingClassPtr klass) override { return ::ScriptingClassIsEnum(klass); }
    const char* GetScriptingClassName(ScriptingClassPtr klass) override { return ::GetScriptingClassName(klass); }
    const char* GetScriptingClassNamespace(ScriptingClassPtr klass) override { return ::GetScriptingClassNamespace(klass); }
    // Answers null while no MonoManager exists, so callers must be ready for a missing class.
    ScriptingClassPtr GetMonoBehaviourClass() override
    {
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
        // The length is passed along with the data, so the copy does not rely on finding a
        // terminator.
        return EngineString(converted.data(), converted.size());
    }

    [[noreturn]] void RaiseTamsoException(const char* message) override { RaiseTamsoExceptionMessage(message); }

    Object* FindScriptForScriptingClass(ScriptingClassPtr klass) override { return ::FindScriptForScriptingClass(klass); }
    Object* FindScriptByClassName(const char* className) override { return ::FindScriptByClassName(className); }
    Object* CreateScriptForScriptingClass(ScriptingClassPtr klass) override { return MonoScript::CreateForClass(klass); }
    ScriptingClassPtr GetScriptClass(Object& script) override { return AsScript(script).GetScriptClass(); }
    int GetScriptTypeStatus(Object& script) override { return AsScript(script).GetScriptType(); }
    bool IsEditorScript(Object& script) override { return AsScript(script).IsEditorScript(); }
    ScriptingClassPtr GetScriptComponentClass(Object& component) override { return AsScriptComponent(component).GetClass(); }
    EngineString GetScriptComponentTypeName(Object& component) override
    {
        return AsScriptComponent(component).GetScriptFullClassName();
    }
    bool SetScript(Object& component, int scriptInstanceID, ScriptingObjectPtr instance) override
    {
        // The instance ID is only wrapped in a PPtr here; this method does not check that it names
        // an existing script.
        return AsScriptComponent(component).SetScript(PPtr<MonoScript>(scriptInstanceID), instance);
    }
    bool IsScriptComponentBeingDestroyed(Object& component) override { return AsScriptComponent(component).IsDestroying(); }
    void PrepareScriptShell(Object& shell, Object& source) override
    {
        // The shell takes over the source's script but gets a null instance, so the source's
        // managed object is not shared with it.
        AsScriptComponent(shell).SetScript(AsScriptComponent(source).GetScript(), nullptr);
    }
    ScriptingArrayPtr GetRequiredComponentTypesOfClass(ScriptingClassPtr klass) override
    {
        return GetRequiredComponentsOfScriptClass(klass);
    }
    ScriptingArrayPtr GetRequiredComponentTypesOfScriptComponent(Object& component) override
    {
        return AsScriptComponent(component).GetRequiredComponents();
    }
};

// Its address is also its identity: uninstalling compares the seam's content with it. It has
// static storage, so the pointer held by the seam stays valid while the runtime is up.
MonoScriptingHost s_Host;
}

void InstallMonoScriptingHost()
{
    Seams::Set<IScriptingHost>(&s_Host);
}

void UninstallMonoScriptingHost()
{
    // Withdraws the host only if it is still this one; a different host set in the meantime stays
    // in place.
    if (Seams::Get<IScriptingHost>() == &s_Host)
        Seams::Set<IScriptingHost>(nullptr);
    // Runs whether or not the seam still held this host, because the bindings belong to the Mono
    // side.
    ClearBoundScriptingObjects();
}
