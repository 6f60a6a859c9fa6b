#include "Runtime/Mono/ManagedClasses/ScriptingMethod.h"

#include <atomic>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"

namespace
{
std::atomic<bool> s_DirectCallsEnabled{false};

bool PassesFlags(bool instance, MonoMethodSignature* signature, int flags)
{
    if ((flags & kStaticMethodsOnly) != 0 && instance)
        return false;
    if ((flags & kInstanceMethodsOnly) != 0 && !instance)
        return false;
    return (flags & kMethodsWithoutArguments) == 0 || signature == nullptr || mono_signature_get_param_count(signature) == 0;
}
}

bool ScriptingMethodSatisfiesFlags(const ScriptingMethod& method, int flags)
{
    return PassesFlags(method.IsInstance(), mono_method_signature(method.monoMethod), flags);
}

void SetScriptingDirectCallsEnabled(bool enabled)
{
    s_DirectCallsEnabled.store(enabled);
}

bool AreScriptingDirectCallsEnabled()
{
    return s_DirectCallsEnabled.load();
}

ScriptingMethod* ScriptingMethodFactory_Mono::FindMethod(ScriptingClassPtr klass, const char* name, int flags)
{
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(AsMono(klass), &iterator))
    {
        if (std::strcmp(mono_method_get_name(method), name) != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
            continue;
        if (PassesFlags(mono_signature_is_instance(signature) != 0, signature, flags))
            return Produce(method);
    }
    return nullptr;
}

ScriptingMethod* ScriptingMethodFactory_Mono::Produce(ScriptingMethodPtr method)
{
    ScriptingMethod* record = TAMSO_NEW(ScriptingMethod, kMemManager)();
    record->monoMethod = method;
    record->directCall = nullptr;
    record->flags = 0;
    MonoMethodSignature* signature = method != nullptr ? mono_method_signature(method) : nullptr;
    if (signature != nullptr && mono_signature_is_instance(signature))
    {
        record->flags |= ScriptingMethod::kInstanceMethod;
        if (mono_signature_get_param_count(signature) == 0 && AreScriptingDirectCallsEnabled())
            record->directCall = mono_method_get_unmanaged_thunk(method);
    }
    return record;
}

void ScriptingMethodFactory_Mono::Release(ScriptingMethod* method)
{
    TAMSO_DELETE(method, kMemManager);
}
