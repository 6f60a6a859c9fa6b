/*
 * Compares tables of native binding groups with what the managed engine assembly declares. The
 * declared names come from a managed survey method, and the comparisons return readable messages
 * instead of failing a test themselves, so an empty list means agreement. Scripting must be
 * running for the survey and the layout check; the name comparison works on plain data alone.
 */
#include "BindingChecks.h"

#include <map>
#include <set>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Support/ScriptingStartup.h"

namespace BindingChecks
{
// Returns an empty list when the survey class or method is missing or the survey raises, so
// callers should treat empty as a failure.
std::vector<std::string> DeclaredEngineInternalCalls()
{
    std::vector<std::string> names;
    MonoClass* survey = TestSupport::ScriptAssemblyClass("TamsoTests", "InternalCallSurvey");
    MonoMethod* method = survey != nullptr ? mono_class_get_method_from_name(survey, "EngineNames", 0) : nullptr;
    if (method == nullptr)
        return names;
    MonoObject* exception = nullptr;
    MonoArray* array = reinterpret_cast<MonoArray*>(mono_runtime_invoke(method, nullptr, nullptr, &exception));
    for (uintptr_t i = 0; exception == nullptr && array != nullptr && i < mono_array_length(array); ++i)
    {
        // The runtime allocates this UTF-8 copy, and it must go back through mono_free once the
        // name is stored.
        char* name = mono_string_to_utf8(mono_array_get(array, MonoString*, i));
        names.emplace_back(name);
        mono_free(name);
    }
    return names;
}

// Both sides are held in sorted containers, so messages come in name order within each kind and a
// name declared twice counts once.
std::vector<std::string> CompareWithDeclared(std::span<const ScriptingBindingGroup* const> groups,
                                             const std::vector<std::string>& declared)
{
    std::vector<std::string> messages;
    std::map<std::string, std::string> registered;  // name -> group
    for (const ScriptingBindingGroup* group : groups)
    {
        for (const ScriptingInternalCall& call : group->calls)
        {
            // emplace keeps the first group when the name is already there, so entry->second names
            // the earlier group and a third registration is again reported against the first.
            const auto [entry, inserted] = registered.emplace(call.name, group->name);
            if (!inserted)
                messages.push_back(std::string(call.name) + " is registered by both " + entry->second + " and " + group->name);
        }
    }
    const std::set<std::string> declaredNames(declared.begin(), declared.end());
    for (const auto& [name, group] : registered)
    {
        if (declaredNames.count(name) == 0)
            messages.push_back(name + " is registered by " + group + " but the assembly declares no such internal call");
    }
    for (const std::string& name : declaredNames)
    {
        if (registered.count(name) == 0)
            messages.push_back(name + " is declared as an internal call but no group registers it");
    }
    return messages;
}

std::vector<std::string> CheckStructLayouts(std::span<const ScriptingBindingGroup* const> groups)
{
    std::vector<std::string> messages;
    for (const ScriptingBindingGroup* group : groups)
    {
        for (const ScriptingStructLayout& layout : group->structs)
        {
            const std::string name = std::string(layout.nameSpace) + "." + layout.name;
            MonoClass* klass = AsMono(FindScriptingBindingClass(layout.nameSpace, layout.name));
            // The null test comes first because the value type query needs a class.
            if (klass == nullptr || !mono_class_is_valuetype(klass))
            {
                messages.push_back(name + " of " + group->name + " is no managed value struct");
                continue;
            }
            uint32_t alignment = 0;
            // This is the size of the bare value without an object header, which makes it
            // comparable with a native sizeof.
            const int size = mono_class_value_size(klass, &alignment);
            // A negative size is caught before the cast, which would turn it into a huge number.
            if (size < 0 || static_cast<size_t>(size) != layout.nativeSize)
                messages.push_back(name + " of " + group->name + " has " + std::to_string(size) + " bytes, its native type " +
                                   std::to_string(layout.nativeSize));
        }
    }
    return messages;
}
}
