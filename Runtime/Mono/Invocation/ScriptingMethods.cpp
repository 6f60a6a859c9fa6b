/*
 * Answers questions about script method records from the runtime's own metadata and runs methods
 * and constructors on managed objects. The queries go through the record's monoMethod, while
 * functions that hand out records take them from the script manager's registry and so give nothing
 * without a manager. Calls report a raised exception through an out parameter and leave logging to
 * the caller, except for the logged constructor variant.
 */
#include "Runtime/Mono/Invocation/ScriptingMethods.h"

#include <cstring>

#include "Runtime/Mono/Embedding/AttachedScriptingThreads.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Invocation/ScriptingExceptionLog.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// A direct-call entry takes the target and an exception slot but no arguments.
typedef MonoObject* (*DirectCall)(MonoObject* target, MonoException** exception);

ScriptingMethodRegistry* MethodRegistry()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetScriptingMethodRegistry() : nullptr;
}
}

const char* GetScriptingMethodName(const ScriptingMethod* method)
{
    return mono_method_get_name(method->monoMethod);
}

int GetScriptingMethodParameterCount(const ScriptingMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    // A signature that cannot be read counts as no parameters.
    return signature != nullptr ? static_cast<int>(mono_signature_get_param_count(signature)) : 0;
}

ScriptingClassPtr GetScriptingMethodReturnClass(const ScriptingMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    MonoType* type = signature != nullptr ? mono_signature_get_return_type(signature) : nullptr;
    return type != nullptr ? AsScripting(mono_class_from_mono_type(type)) : nullptr;
}

namespace
{
// The runtime offers parameters only through an iterator, so index 2 takes three steps from the
// start. An index past the last parameter ends in null, and a negative one skips the loop and
// gives null too.
MonoType* ParameterType(const ScriptingMethod* method, int index)
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    if (signature == nullptr)
        return nullptr;
    void* iterator = nullptr;
    MonoType* type = nullptr;
    for (int i = 0; i <= index; ++i)
    {
        type = mono_signature_get_params(signature, &iterator);
        if (type == nullptr)
            return nullptr;
    }
    return type;
}
}

ScriptingClassPtr GetScriptingMethodFirstParameterClass(const ScriptingMethod* method)
{
    return GetScriptingMethodParameterClass(method, 0);
}

ScriptingClassPtr GetScriptingMethodParameterClass(const ScriptingMethod* method, int index)
{
    MonoType* type = ParameterType(method, index);
    return type != nullptr ? AsScripting(mono_class_from_mono_type(type)) : nullptr;
}

int GetScriptingMethodParameterTypeCode(const ScriptingMethod* method, int index)
{
    MonoType* type = ParameterType(method, index);
    // Zero is the runtime's end marker, which is not the type of a real parameter.
    return type != nullptr ? mono_type_get_type(type) : 0;
}

bool ScriptingMethodIsInstance(const ScriptingMethod* method)
{
    return method->IsInstance();
}

bool ScriptingMethodHasAttribute(const ScriptingMethod* method, ScriptingClassPtr attributeClass)
{
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method->monoMethod);
    if (attributes == nullptr)
        return false;
    // The answer is taken before the attribute info is released, because the caller of
    // mono_custom_attrs_from_method must free it.
    const bool has = mono_custom_attrs_has_attr(attributes, AsMono(attributeClass)) != 0;
    mono_custom_attrs_free(attributes);
    return has;
}

void GetScriptingClassMethods(ScriptingClassPtr klass, dynamic_array<ScriptingMethod*>& methods)
{
    ScriptingMethodRegistry* registry = MethodRegistry();
    if (registry == nullptr)
        return;
    // The iterator must start as null, which tells the runtime to begin with the first method.
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(AsMono(klass), &iterator))
        methods.push_back(registry->GetMethod(method));
}

ScriptingMethod* GetVirtualScriptingMethod(ScriptingObjectPtr object, const ScriptingMethod* method)
{
    ScriptingMethodRegistry* registry = MethodRegistry();
    // For an interface method such as IEnumerator.MoveNext this finds the implementation in the
    // object's class. The object must not be null, since its class is read.
    MonoMethod* overriding = mono_object_get_virtual_method(AsMono(object), method->monoMethod);
    return registry != nullptr && overriding != nullptr ? registry->GetMethod(overriding) : nullptr;
}

ScriptingObjectPtr InvokeScriptingMethod(const ScriptingMethod* method, ScriptingObjectPtr target, void** arguments,
                                         ScriptingObjectPtr* exception)
{
    // Both paths write the exception slot, with null when nothing was raised, so the pointer must
    // be valid but needs no initial value. On this path the argument array is not looked at.
    if (method->directCall != nullptr)
    {
        MonoException* raised = nullptr;
        MonoObject* result = reinterpret_cast<DirectCall>(method->directCall)(AsMono(target), &raised);
        *exception = AsScripting(raised);
        return AsScripting(result);
    }
    MonoObject* raised = nullptr;
    // The runtime invoke does no virtual dispatch; a caller that wants the override resolves it
    // first with GetVirtualScriptingMethod. A value type result comes back boxed.
    MonoObject* result = mono_runtime_invoke(method->monoMethod, AsMono(target), arguments, &raised);
    *exception = AsScripting(raised);
    return AsScripting(result);
}

void CallDefaultConstructor(ScriptingObjectPtr object, ScriptingObjectPtr* exception)
{
    *exception = nullptr;
    MonoClass* klass = mono_object_get_class(AsMono(object));
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
        {
            // One unreadable signature is reported and passed over, so the search can still reach
            // the constructor.
            ErrorString(FormatString("Error looking up signature for method %s.%s", mono_class_get_name(klass),
                                     mono_method_get_name(method)).c_str());
            continue;
        }
        // Both tests are needed: a constructor taking one int is also named .ctor but has a count
        // of 1. The static constructor is named .cctor and fails the name test.
        if (std::strcmp(mono_method_get_name(method), ".ctor") != 0 || mono_signature_get_param_count(signature) != 0)
            continue;
        // Checked only once a constructor is found. The exception stays null on this return, so
        // the log entry is the only sign that nothing ran.
        if (!IsCurrentThreadAttachedToScripting())
        {
            ErrorString("Thread is not attached to scripting runtime");
            return;
        }
        MonoObject* raised = nullptr;
        mono_runtime_invoke(method, AsMono(object), nullptr, &raised);
        *exception = AsScripting(raised);
        return;
    }
}

void CallDefaultConstructorLogged(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return;
    ScriptingObjectPtr exception = nullptr;
    CallDefaultConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}
