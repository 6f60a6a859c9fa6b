#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/Seam.h"

class Object;

// What the object model and the scene code need of the scripting runtime host. The host installs
// itself with SetScriptingHost; until then there is none and objects have no managed wrappers.
class IScriptingHost
{
public:
    virtual ~IScriptingHost() = default;

    // Managed objects and wrappers.
    // A strong (pinned) handle that keeps the object alive until freed.
    virtual ScriptingGCHandle GCHandleNew(ScriptingObjectPtr object) = 0;
    virtual void GCHandleFree(ScriptingGCHandle handle) = 0;
    // The object lets its wrapper go: the wrapper's cached native pointer is cleared, and the host
    // then treats the wrapper as destroyed.
    virtual void ClearCachedNativePointer(Object& object, ScriptingObjectPtr wrapper) = 0;
    // Under the object-lifetime mutex binds the two unless another thread bound a wrapper first,
    // in which case that wrapper is returned.
    virtual ScriptingObjectPtr BindScriptingWrapper(Object& object, ScriptingObjectPtr freshWrapper) = 0;
    // The cached wrapper, else a new one of the class mapped from the object's class ID; null for null.
    virtual ScriptingObjectPtr GetOrCreateScriptingWrapper(Object* object) = 0;

    // Managed classes.
    virtual ScriptingClassPtr GetScriptingClassForClassID(int classID) = 0;
    virtual ScriptingClassPtr GetClassFromSystemType(ScriptingObjectPtr systemType) = 0;
    virtual ScriptingClassPtr GetScriptingObjectClass(ScriptingObjectPtr object) = 0;
    // True when the class derives from (or implements) the base; equality is tested separately.
    virtual bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) = 0;
    virtual bool ScriptingClassIsEnum(ScriptingClassPtr klass) = 0;
    virtual const char* GetScriptingClassName(ScriptingClassPtr klass) = 0;
    virtual const char* GetScriptingClassNamespace(ScriptingClassPtr klass) = 0;
    // The managed MonoBehaviour class of the scripting manager's common class table.
    virtual ScriptingClassPtr GetMonoBehaviourClass() = 0;

    // Managed arrays and strings.
    virtual int GetScriptingArraySize(ScriptingArrayPtr array) = 0;
    virtual ScriptingObjectPtr GetScriptingArrayObjectElement(ScriptingArrayPtr array, int index) = 0;
    virtual EngineString ScriptingStringArgToStdString(ScriptingStringPtr text) = 0;

    // Raises the engine's managed exception in the calling script; never returns.
    [[noreturn]] virtual void RaiseTamsoException(const char* message) = 0;

    // Script assets (MonoScript objects).
    virtual Object* FindScriptForScriptingClass(ScriptingClassPtr klass) = 0;
    virtual Object* FindScriptByClassName(const char* className) = 0;
    // A new script bound to the class, entered in the script manager and awoken with mode 4.
    virtual Object* CreateScriptForScriptingClass(ScriptingClassPtr klass) = 0;
    virtual ScriptingClassPtr GetScriptClass(Object& script) = 0;
    // 0: usable as a script component; -1 no class; -3 file name mismatch; -4 abstract; -5 interface;
    // -6 generic; anything else: not derived from the script-component base class.
    virtual int GetScriptTypeStatus(Object& script) = 0;
    virtual bool IsEditorScript(Object& script) = 0;

    // Script components (MonoBehaviour objects).
    virtual ScriptingClassPtr GetScriptComponentClass(Object& component) = 0;
    virtual EngineString GetScriptComponentTypeName(Object& component) = 0;
    // Stores the script reference and rebuilds the instance when it differs; false after the
    // "referenced script is missing" warning when the reference is unchanged and null.
    virtual bool SetScript(Object& component, int scriptInstanceID, ScriptingObjectPtr instance) = 0;
    virtual bool IsScriptComponentBeingDestroyed(Object& component) = 0;
    // Gives a fresh script component made to receive a copy of the source its script first, so
    // that the script instance exists before the copied fields arrive.
    virtual void PrepareScriptShell(Object& shell, Object& source) = 0;
    // Managed arrays of the require-component types, in declaration order, or null.
    virtual ScriptingArrayPtr GetRequiredComponentTypesOfClass(ScriptingClassPtr klass) = 0;
    virtual ScriptingArrayPtr GetRequiredComponentTypesOfScriptComponent(Object& component) = 0;
};
template<> Seam<IScriptingHost> Seams::Slot<IScriptingHost>;

// Formats the message and raises it through the host; without a host it logs the message and aborts.
[[noreturn]] void RaiseTamsoException(const char* format, ...) __attribute__((format(printf, 1, 2)));
