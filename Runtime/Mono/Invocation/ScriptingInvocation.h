#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Mono/ManagedClasses/ScriptingMethod.h"

// Up to 10 arguments of a managed call. Value types live in the list's own words; the argument
// array points at them, or holds the managed object itself.
class ScriptingArguments
{
public:
    enum { kMaxArguments = 10 };
    enum ArgumentType
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kArray = 6
    };

    ScriptingArguments() = default;
    ScriptingArguments(const ScriptingArguments&) = delete;
    ScriptingArguments& operator=(const ScriptingArguments&) = delete;

    // An argument past the tenth is refused with an error.
    void AddBoolean(bool value);
    void AddInt(int value);
    void AddFloat(float value);
    void AddString(const char* text);
    void AddObject(ScriptingObjectPtr object);
    void AddArray(ScriptingArrayPtr array);

    void** InArgs() { return m_Arguments; }
    int GetCount() const { return m_Count; }
    int GetType(int index) const { return m_Types[index]; }
    ScriptingObjectPtr GetObject(int index) const { return static_cast<ScriptingObjectPtr>(m_Arguments[index]); }
    // Drops the arguments past the count.
    void SetCount(int count) { m_Count = count; }

private:
    bool HasRoom() const;
    void AddValue(uint32_t value, ArgumentType type);
    void AddReference(void* reference, ArgumentType type);

    uint32_t m_Values[kMaxArguments] = {};
    void* m_Arguments[kMaxArguments] = {};
    int32_t m_Types[kMaxArguments] = {};
    int32_t m_Count = 0;
};

// A managed call without arguments: the method, the target (null for a static method), the
// instance ID that log entries name and the exception of the last call.
class ScriptingInvocationNoArgs
{
public:
    ScriptingInvocationNoArgs() = default;
    explicit ScriptingInvocationNoArgs(ScriptingMethod* method) : method(method) {}
    ScriptingInvocationNoArgs(const char* nameSpace, const char* className, const char* methodName);
    ScriptingInvocationNoArgs(ScriptingClassPtr klass, const char* methodName);
    virtual ~ScriptingInvocationNoArgs() = default;

    // The result, or null after an exception (kept in the invocation and logged unless asked not to).
    virtual ScriptingObjectPtr Invoke(ScriptingObjectPtr* exception);
    // Refuses a missing method and a target that does not fit the method.
    virtual bool Check();

    ScriptingObjectPtr InvokeDefault();
    ScriptingObjectPtr InvokeChecked();
    bool InvokeReturningBool(ScriptingObjectPtr* exception);
    // Logs the exception of the last call, naming logContext, as Invoke does unless asked not to.
    void LogException() const;

    ScriptingMethod* method = nullptr;
    ScriptingObjectPtr object = nullptr;
    int logContext = 0;
    bool logException = true;
    ScriptingObjectPtr exception = nullptr;

protected:
    ScriptingObjectPtr InvokeWithArguments(void** arguments, ScriptingObjectPtr* exception);
};

class ScriptingInvocation : public ScriptingInvocationNoArgs
{
public:
    using ScriptingInvocationNoArgs::ScriptingInvocationNoArgs;

    ScriptingObjectPtr Invoke(ScriptingObjectPtr* exception) override;
    // Also refuses, without a message, an argument count that differs from the parameter count and
    // an object argument whose class neither is nor derives from its parameter's class.
    bool Check() override;
    // Drops the arguments the method has no parameters for.
    void AdjustArgumentCount();

    ScriptingArguments arguments;
};

// An empty managed array of the class, as the argument of a call that answers with no records;
// null for a null class.
ScriptingArrayPtr CreateEmptyScriptingArray(ScriptingClassPtr elementClass);

// Static calls by name. Each refuses with an error when the method is missing or the calling
// thread is not attached to the runtime; a raised exception is logged and gives null.
ScriptingObjectPtr CallStaticMethod(ScriptingClassPtr klass, const char* methodName, void** arguments);
ScriptingObjectPtr CallStaticMethodByClassName(const char* className, const char* methodName, void** arguments);
ScriptingObjectPtr CallStaticScriptingMethod(ScriptingMethodPtr method, void** arguments);
// A static method by class name that takes one object and returns bool; false when it raised or
// could not be called.
bool CallStaticBoolMethodByClassName(const char* className, const char* methodName, ScriptingObjectPtr argument);
// The class of that name in TamsoEngine, TamsoEditor or TamsoEditorInternal, in that order.
ScriptingClassPtr FindScriptingClassInEngineNamespaces(const char* className);

// The engine assembly's clean-up of a runtime stack trace; the text is left as it is when the
// utility is missing or raises.
void PostprocessStacktrace(const char* stackTrace, std::string& text);
