/*
 * Registers native functions as internal calls and holds the shared conversions of strings, string
 * arrays and class names between managed and native form. Arguments are converted when their
 * objects are constructed, and any block the runtime allocated for one is freed in its destructor.
 * Class lookups are cached per thread under the same generation number as the array vtables, so
 * one invalidation retires both.
 */
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

void RegisterScriptingBindingGroup(const ScriptingBindingGroup& group)
{
    for (const ScriptingInternalCall& call : group.calls)
    {
        if (call.form == ScriptingCallForm::kUnwrapped)
            mono_dangerous_add_raw_internal_call(call.name, call.function);
        else
            mono_add_internal_call(call.name, call.function);
    }
}

ScriptingStringArg::ScriptingStringArg(MonoString* text) : m_IsNull(text == nullptr)
{
    m_Inline[0] = '\0';
    if (text == nullptr)
        return;
    const size_t length = static_cast<size_t>(mono_string_length(text));
    size_t copied = 0;
    // The strict comparison leaves room for the terminator: 255 characters fit inline, 256 go to
    // the runtime's conversion, as does shorter text that is not ASCII.
    if (length < kInlineCapacity && CopyASCIIFromUTF16(mono_string_chars(text), length, m_Inline, copied))
    {
        m_Inline[length] = '\0';
        m_Length = length;
        return;
    }
    m_Converted = mono_string_to_utf8(text);
    if (m_Converted == nullptr)
        return;
    m_Text = m_Converted;
    // The length counts UTF-8 bytes, not managed characters: a single é gives 2.
    m_Length = std::strlen(m_Converted);
}

ScriptingStringArg::~ScriptingStringArg()
{
    // Only the runtime's block is freed, with the runtime's own function; inline text has nothing
    // to free.
    if (m_Converted != nullptr)
        mono_free(m_Converted);
}

ScriptingStringArrayArg::ScriptingStringArrayArg(MonoArray* array)
{
    const ScriptingArrayPtr elements = AsScripting(array);
    const int count = GetScriptingArraySize(elements);
    m_Texts.reserve(static_cast<size_t>(count));
    // Each text is copied, so later changes to the managed array do not show here.
    for (int i = 0; i < count; ++i)
        m_Texts.push_back(ScriptingStringToStdString(GetScriptingArrayStringElement(elements, i)));
}

void ScriptingStringOutArg::Set(ScriptingStringPtr text) const
{
    mono_gc_wbarrier_generic_store(m_Slot, reinterpret_cast<MonoObject*>(AsMono(text)));
}

ScriptingStringPtr ScriptingStringResult(const char* text)
{
    return CreateScriptingString(text);
}

ScriptingStringPtr ScriptingStringResult(const std::string& text)
{
    return CreateScriptingString(text.c_str());
}

namespace
{
// Binding classes by name, per thread, until the next reload: the runtime's lookup takes the
// image lock and tries the core library before the engine's assembly.
struct BindingClassEntry
{
    unsigned generation = 0;
    std::string nameSpace;
    std::string name;
    ScriptingClassPtr klass = nullptr;
};
constexpr size_t kBindingClassSlots = 32;
thread_local BindingClassEntry t_BindingClasses[kBindingClassSlots];

size_t HashBindingClassName(const char* nameSpace, const char* name)
{
    size_t hash = 2166136261u;
    // The slash keeps the two parts apart: "A" with "BC" hashes "A/BC", while "AB" with "C" hashes
    // "AB/C".
    for (const char* text : {nameSpace, "/", name})
    {
        for (const char* c = text; *c != '\0'; ++c)
            hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619u;
    }
    return hash;
}

ScriptingClassPtr LookUpBindingClass(const char* nameSpace, const char* name)
{
    // A nested class is named "Outer.Inner" in the tables and "Outer/Inner" by the runtime.
    std::string runtimeName(name);
    std::replace(runtimeName.begin(), runtimeName.end(), '.', '/');
    ScriptingManager* manager = GetScriptingManagerPtr();
    const ScriptingClassPtr klass = manager != nullptr ? manager->FindClass(nameSpace, runtimeName.c_str()) : nullptr;
    if (klass == nullptr)
        ErrorString(FormatString("The managed class %s.%s of an internal call's array is missing.", nameSpace, name).c_str());
    return klass;
}
}

ScriptingClassPtr FindScriptingBindingClass(const char* nameSpace, const char* name)
{
    const unsigned generation = GetScriptingClassCacheGeneration();
    BindingClassEntry& entry = t_BindingClasses[HashBindingClassName(nameSpace, name) % kBindingClassSlots];
    // Different names can share a slot, so both are compared in full rather than trusting the
    // hash.
    if (entry.generation == generation && entry.name == name && entry.nameSpace == nameSpace)
        return entry.klass;
    const ScriptingClassPtr klass = LookUpBindingClass(nameSpace, name);
    // A missing class is not cached: every later request searches again and logs the error again.
    if (klass == nullptr)
        return nullptr;
    entry.generation = generation;
    // The entry keeps its own copies of the names, so the caller's pointers need not outlive the
    // call.
    entry.nameSpace = nameSpace;
    entry.name = name;
    entry.klass = klass;
    return klass;
}

ScriptingArrayPtr NewScriptingStringArray(int length)
{
    return CreateScriptingArray(AsScripting(mono_get_string_class()), length);
}
