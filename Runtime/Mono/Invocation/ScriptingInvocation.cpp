/*
 * Calls managed methods from native code in two ways. The invocation objects look a method up in
 * the registry when constructed, collect arguments, can check the call against the signature, and
 * keep a raised exception for logging. The static calls by name instead ask Mono directly, after
 * confirming that the thread is attached, and log any exception themselves. In both ways a raised
 * exception ends as a null result, so null alone does not tell failure from a method that returned
 * nothing.
 */
#include "Runtime/Mono/Invocation/ScriptingInvocation.h"

#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/Invocation/ScriptingMethods.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// A missing manager or class gives a null method rather than an error; Check reports it later,
// before the call.
ScriptingMethod* LookUpMethod(ScriptingClassPtr klass, const char* methodName)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr || klass == nullptr)
        return nullptr;
    return manager->GetScriptingMethodRegistry().GetMethod(klass, methodName, kAnyMethod);
}

ScriptingMethod* LookUpMethod(const char* nameSpace, const char* className, const char* methodName)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return nullptr;
    return manager->GetScriptingMethodRegistry().GetMethod(nameSpace, className, methodName, kAnyMethod);
}

void LogNotAttached()
{
    TAMSO_LOG_ENTRY("Thread is not attached to scripting runtime", kError | kDontExtractStacktrace, 0);
}
}

// Indices 0 to 9 are usable. An argument beyond them is logged and dropped, leaving the count
// unchanged, so the call would go out with fewer arguments than were added.
bool ScriptingArguments::HasRoom() const
{
    if (m_Count < kMaxArguments)
        return true;
    ErrorString("A scripting call takes at most 10 arguments; the argument is dropped");
    return false;
}

// Mono takes value types by address, so the bits are stored in this object and the argument points
// to them. This object must therefore outlive the call.
void ScriptingArguments::AddValue(uint32_t value, ArgumentType type)
{
    if (!HasRoom())
        return;
    m_Values[m_Count] = value;
    m_Arguments[m_Count] = &m_Values[m_Count];
    m_Types[m_Count] = type;
    ++m_Count;
}

// References are passed as the object pointer itself, not as the address of one, so no value slot
// is filled.
void ScriptingArguments::AddReference(void* reference, ArgumentType type)
{
    if (!HasRoom())
        return;
    m_Arguments[m_Count] = reference;
    m_Types[m_Count] = type;
    ++m_Count;
}

void ScriptingArguments::AddBoolean(bool value)
{
    AddValue(value ? 1 : 0, kBoolean);
}

void ScriptingArguments::AddInt(int value)
{
    AddValue(static_cast<uint32_t>(value), kInt);
}

void ScriptingArguments::AddFloat(float value)
{
    uint32_t bits;
    static_assert(sizeof(bits) == sizeof(value));
    // Copies the bit pattern: 1.0f is stored as 0x3F800000. A numeric conversion would store 1,
    // which the callee would read as a tiny float.
    __builtin_memcpy(&bits, &value, sizeof(bits));
    AddValue(bits, kFloat);
}

void ScriptingArguments::AddString(const char* text)
{
    AddReference(AsMono(CreateScriptingString(text)), kString);
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object)
{
    AddReference(AsMono(object), kObject);
}

void ScriptingArguments::AddArray(ScriptingArrayPtr array)
{
    AddReference(AsMono(array), kArray);
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(const char* nameSpace, const char* className, const char* methodName)
    : method(LookUpMethod(nameSpace, className, methodName))
{
}

ScriptingInvocationNoArgs::ScriptingInvocationNoArgs(ScriptingClassPtr klass, const char* methodName)
    : method(LookUpMethod(klass, methodName))
{
}

// The out pointer must not be null, as it is written and read here. On an exception the object is
// kept in the exception field, logged if logException is set, and null is returned whatever the
// call gave back.
ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWithArguments(void** arguments, ScriptingObjectPtr* raised)
{
    *raised = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethod(method, object, arguments, raised);
    if (*raised == nullptr)
        return result;
    exception = *raised;
    if (logException)
        LogException();
    return nullptr;
}

void ScriptingInvocationNoArgs::LogException() const
{
    // Does nothing until an exception has been recorded, so it can be called after any invocation.
    if (exception != nullptr)
        LogScriptingException(exception, logContext, "");
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingObjectPtr* raised)
{
    return InvokeWithArguments(nullptr, raised);
}

// Tests the method for null first because the later tests read it. An instance method needs an
// object and a static one must have none; each mismatch is logged.
bool ScriptingInvocationNoArgs::Check()
{
    if (method == nullptr)
    {
        ErrorString("Failed to call function because it was null");
        return false;
    }
    if (method->IsInstance() && object == nullptr)
    {
        ErrorStringWithID(FormatString("Failed to call instance function %s because the no object was provided",
                                       GetScriptingMethodName(method)).c_str(), logContext);
        return false;
    }
    if (!method->IsInstance() && object != nullptr)
    {
        ErrorStringWithID(FormatString("Failed to call static function %s because an object was provided",
                                       GetScriptingMethodName(method)).c_str(), logContext);
        return false;
    }
    return true;
}

// For callers that do not need the exception object: it goes to a local here, though the exception
// field still keeps it.
ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeDefault()
{
    ScriptingObjectPtr raised = nullptr;
    return Invoke(&raised);
}

// A failed check skips the call and returns null, just as a raised exception does.
ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeChecked()
{
    return Check() ? InvokeDefault() : nullptr;
}

bool ScriptingInvocationNoArgs::InvokeReturningBool(ScriptingObjectPtr* raised)
{
    ScriptingObjectPtr result = Invoke(raised);
    // The result is not looked at after an exception, so false can mean either a false answer or a
    // failed call.
    if (*raised != nullptr)
        return false;
    // With a direct call the returned pointer itself carries the answer, non-null for true;
    // through the runtime it is a boxed boolean that has to be opened.
    if (method->directCall != nullptr)
        return result != nullptr;
    return IsScriptingBoxedTrue(result);
}

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingObjectPtr* raised)
{
    return InvokeWithArguments(arguments.InArgs(), raised);
}

// Adds the signature to the base check. A wrong count or an unsuitable object class returns false
// without a log entry from this method. Only arguments added as objects have their class compared;
// numbers, booleans, strings and arrays pass on count alone.
bool ScriptingInvocation::Check()
{
    if (!ScriptingInvocationNoArgs::Check())
        return false;
    if (GetScriptingMethodParameterCount(method) != arguments.GetCount())
        return false;
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    void* iterator = nullptr;
    for (int i = 0; i < arguments.GetCount(); ++i)
    {
        // Has to run for every argument, even those skipped below, because each call advances the
        // iterator; otherwise later arguments would be compared with the wrong parameters.
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        if (arguments.GetType(i) != ScriptingArguments::kObject)
            continue;
        MonoClass* parameterClass = mono_class_from_mono_type(parameter);
        MonoClass* argumentClass = mono_object_get_class(AsMono(arguments.GetObject(i)));
        // The last argument, false, leaves interfaces out of the test: the class must be the
        // parameter's own or derive from it.
        if (argumentClass != parameterClass && !mono_class_is_subclass_of(argumentClass, parameterClass, false))
            return false;
    }
    return true;
}

// Drops surplus arguments from the end: with three added and a method taking one, only the first
// stays. Too few are left as they are. As Check demands equal counts, trimming only helps when
// done before it.
void ScriptingInvocation::AdjustArgumentCount()
{
    const int parameters = GetScriptingMethodParameterCount(method);
    if (parameters < arguments.GetCount())
        arguments.SetCount(parameters);
}

ScriptingClassPtr FindScriptingClassInEngineNamespaces(const char* className)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return nullptr;
    // The order decides between classes of the same name: the first namespace that has one wins.
    for (const char* nameSpace : {"TamsoEngine", "TamsoEditor", "TamsoEditorInternal"})
    {
        if (ScriptingClassPtr klass = manager->FindClass(nameSpace, className))
            return klass;
    }
    return nullptr;
}

// Debian's runtime aborts on any metadata query from a thread it does not know, so the static
// calls by name check the thread before they look anything up.
ScriptingObjectPtr CallStaticMethod(ScriptingClassPtr klass, const char* methodName, void** arguments)
{
    if (!IsCurrentThreadAttachedToScripting())
    {
        LogNotAttached();
        return nullptr;
    }
    // The count -1 accepts a method with any number of parameters, so the caller must supply an
    // argument array that fits the method found.
    MonoMethod* method = mono_class_get_method_from_name(AsMono(klass), methodName, -1);
    if (method == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s in class %s because it wasn't found.", methodName,
                                 GetScriptingClassName(klass)).c_str());
        return nullptr;
    }
    return CallStaticScriptingMethod(method, arguments);
}

ScriptingObjectPtr CallStaticMethodByClassName(const char* className, const char* methodName, void** arguments)
{
    if (!IsCurrentThreadAttachedToScripting())
    {
        LogNotAttached();
        return nullptr;
    }
    ScriptingClassPtr klass = FindScriptingClassInEngineNamespaces(className);
    // A missing class and a missing method both end in the same error below, which names the class
    // as the cause.
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(AsMono(klass), methodName, -1) : nullptr;
    if (method == nullptr)
    {
        ErrorString(FormatString("Couldn't call method %s because the class %s couldn't be found.", methodName, className).c_str());
        return nullptr;
    }
    return CallStaticScriptingMethod(method, arguments);
}

// Passes a null element class through as a null array instead of trying to create one.
ScriptingArrayPtr CreateEmptyScriptingArray(ScriptingClassPtr elementClass)
{
    return elementClass != nullptr ? CreateScriptingArray(elementClass, 0) : nullptr;
}

bool CallStaticBoolMethodByClassName(const char* className, const char* methodName, ScriptingObjectPtr argument)
{
    void* arguments[] = {AsMono(argument)};
    return IsScriptingBoxedTrue(CallStaticMethodByClassName(className, methodName, arguments));
}

// Checks the thread itself as well, since it can be called directly with a method already in hand.
ScriptingObjectPtr CallStaticScriptingMethod(ScriptingMethodPtr method, void** arguments)
{
    if (!IsCurrentThreadAttachedToScripting())
    {
        LogNotAttached();
        return nullptr;
    }
    MonoObject* raised = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &raised);
    if (raised == nullptr)
        return AsScripting(result);
    // The exception is logged with context ID 0 and no prefix, and the caller sees only null.
    LogScriptingException(AsScripting(raised), 0, "");
    return nullptr;
}

// The text is replaced only on success. It is left alone when the managed method is absent or
// raises, and cleared when that method exists but the thread is not attached, so callers should
// fill it beforehand with what they want to fall back on.
void PostprocessStacktrace(const char* stackTrace, std::string& text)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethod* postprocess = manager != nullptr ? manager->GetCommonClasses().postprocessStacktrace : nullptr;
    if (postprocess == nullptr)
        return;
    if (!IsCurrentThreadAttachedToScripting())
    {
        LogNotAttached();
        text.clear();
        return;
    }
    ScriptingArguments arguments;
    arguments.AddString(stackTrace);
    arguments.AddBoolean(true);
    ScriptingObjectPtr raised = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethod(postprocess, nullptr, arguments.InArgs(), &raised);
    if (raised != nullptr)
    {
        // Goes to the console only: logging this exception as usual would extract its text and
        // come back to this function.
        PrintConsole("Failed to postprocess stacktrace\n");
        return;
    }
    text = ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(result));
}
