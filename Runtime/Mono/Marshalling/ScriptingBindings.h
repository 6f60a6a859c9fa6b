#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Mono/Embedding/FinalizerCallGate.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingFiniteValues.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"

// The marshalling every internal call shares. Tools/BindingGenerator writes, for each group of
// Bindings/, native functions that take what the runtime passes, turn it into the types below,
// call the engine and turn the result back; hand-written bodies take and return the same types.

// How the runtime enters a call: through its wrapper (which may block, raise, call back into
// managed code and allocate), or directly, for calls that do none of these.
enum class ScriptingCallForm
{
    kWrapped,
    kUnwrapped,
};

struct ScriptingInternalCall
{
    const char* name;  // "TamsoEngine.Transform::INTERNAL_get_position"
    const void* function;
    ScriptingCallForm form;
};

// A managed value struct that crosses by reference as the native type of the given size.
struct ScriptingStructLayout
{
    const char* nameSpace;
    const char* name;
    size_t nativeSize;
};

// The calls of one table, in table order.
struct ScriptingBindingGroup
{
    const char* name;
    std::span<const ScriptingInternalCall> calls;
    std::span<const ScriptingStructLayout> structs;
};

// Adds every call of the group to the runtime's internal-call table, in order.
void RegisterScriptingBindingGroup(const ScriptingBindingGroup& group);

// The native object behind a wrapper (ScriptingObjectToNative); raises the empty null-reference exception when there is none.
template<class T>
T* ScriptingObjectToNativeOrThrow(ScriptingObjectPtr wrapper)
{
    T* object = ScriptingObjectToNative<T>(wrapper);
    if (object == nullptr)
        RaiseNullExceptionEmpty();
    return object;
}

// `this` of an instance call; raises the empty null-reference exception when the object is gone.
template<class T>
T& ScriptingSelf(MonoObject* self)
{
    return *ScriptingObjectToNativeOrThrow<T>(AsScripting(self));
}

// A string argument, converted to UTF-8 once; null reads as the empty string. Short ASCII text
// is copied into the argument itself, so that a body that raises (and so never returns) leaves
// nothing behind; longer or other text is converted by the runtime into a block of its own.
class ScriptingStringArg
{
public:
    explicit ScriptingStringArg(MonoString* text);
    ~ScriptingStringArg();
    ScriptingStringArg(const ScriptingStringArg&) = delete;
    ScriptingStringArg& operator=(const ScriptingStringArg&) = delete;

    const char* c_str() const { return m_Text; }
    size_t length() const { return m_Length; }
    std::string_view view() const { return {m_Text, m_Length}; }
    std::string str() const { return std::string(m_Text, m_Length); }
    bool IsNull() const { return m_IsNull; }

    operator const char*() const { return m_Text; }
    operator std::string_view() const { return view(); }
    operator std::string() const { return str(); }

private:
    static constexpr size_t kInlineCapacity = 256;

    char m_Inline[kInlineCapacity];
    char* m_Converted = nullptr;
    const char* m_Text = m_Inline;
    size_t m_Length = 0;
    bool m_IsNull;
};

// An engine-object argument: converts to its native object (null when there is none), which is
// looked up, and loaded when needed, only when asked for.
template<class T>
class ScriptingObjectArg
{
public:
    explicit ScriptingObjectArg(MonoObject* wrapper) : m_Wrapper(AsScripting(wrapper)) {}

    T* Get() const { return ScriptingObjectToNative<T>(m_Wrapper); }
    // Raises the empty null-reference exception when there is none.
    T& GetOrThrow() const { return *ScriptingObjectToNativeOrThrow<T>(m_Wrapper); }
    operator T*() const { return Get(); }

    ScriptingObjectPtr GetWrapper() const { return m_Wrapper; }
    int GetInstanceID() const { return GetInstanceIDFromScriptingWrapper(m_Wrapper); }
    bool IsNull() const { return m_Wrapper == nullptr; }

private:
    ScriptingObjectPtr m_Wrapper;
};

// A managed array of value elements laid out as T, read and written in place; null is empty. The
// runtime does not move an array while a call that holds it runs, so its elements are found once.
template<class T>
class ScriptingArrayArg
{
public:
    explicit ScriptingArrayArg(MonoArray* array)
        : m_Array(AsScripting(array)), m_Size(static_cast<size_t>(GetScriptingArraySize(m_Array))),
          m_Elements(m_Size != 0 ? GetScriptingArrayElements<T>(m_Array) : nullptr)
    {
    }

    T* data() const { return m_Elements; }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    T& operator[](size_t index) const { return m_Elements[index]; }
    T* begin() const { return m_Elements; }
    T* end() const { return m_Elements + m_Size; }
    std::span<T> span() const { return {m_Elements, m_Size}; }

    ScriptingArrayPtr GetArray() const { return m_Array; }
    bool IsNull() const { return m_Array == nullptr; }

private:
    ScriptingArrayPtr m_Array;
    size_t m_Size;
    T* m_Elements;
};

// A managed array of engine objects; each element is resolved when it is read (null for a null or
// destroyed element).
template<class T>
class ScriptingObjectArrayArg
{
public:
    explicit ScriptingObjectArrayArg(MonoArray* array)
        : m_Array(AsScripting(array)), m_Size(static_cast<size_t>(GetScriptingArraySize(m_Array))),
          m_Elements(m_Size != 0 ? GetScriptingArrayObjectElementPtr(m_Array, 0) : nullptr)
    {
    }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    T* operator[](size_t index) const { return ScriptingObjectToNative<T>(GetWrapper(index)); }
    // Read again at every call: scripts that run meanwhile may store another element.
    ScriptingObjectPtr GetWrapper(size_t index) const { return m_Elements[index]; }

    ScriptingArrayPtr GetArray() const { return m_Array; }
    bool IsNull() const { return m_Array == nullptr; }

private:
    ScriptingArrayPtr m_Array;
    size_t m_Size;
    // The array's element slots, where the runtime keeps the array while the call holds it.
    const ScriptingObjectPtr* m_Elements;
};

// A managed string array, converted element by element; null is empty.
class ScriptingStringArrayArg
{
public:
    explicit ScriptingStringArrayArg(MonoArray* array);

    size_t size() const { return m_Texts.size(); }
    bool empty() const { return m_Texts.empty(); }
    const std::string& operator[](size_t index) const { return m_Texts[index]; }
    auto begin() const { return m_Texts.begin(); }
    auto end() const { return m_Texts.end(); }

private:
    std::vector<std::string, stl_allocator<std::string, kMemTempAlloc>> m_Texts;
};

// An `out string` parameter: the caller's slot, which keeps what it held until Set stores a new
// string (through the collector's write barrier).
class ScriptingStringOutArg
{
public:
    explicit ScriptingStringOutArg(MonoString** slot) : m_Slot(slot) {}

    void Set(ScriptingStringPtr text) const;

private:
    MonoString** m_Slot;
};

// Results.
inline MonoBoolean ScriptingBoolResult(bool value)
{
    return value ? 1 : 0;
}

ScriptingStringPtr ScriptingStringResult(const char* text);
ScriptingStringPtr ScriptingStringResult(const std::string& text);
inline ScriptingStringPtr ScriptingStringResult(ScriptingStringPtr text)
{
    return text;
}
template<class Text>
    requires requires(const Text& text) { { text.c_str() } -> std::convertible_to<const char*>; }
ScriptingStringPtr ScriptingStringResult(const Text& text)
{
    return ScriptingStringResult(text.c_str());
}

// An engine object as its wrapper (made on first use); null for null.
inline ScriptingObjectPtr ScriptingObjectResult(Object* object)
{
    return GetOrCreateScriptingWrapper(object);
}
inline ScriptingObjectPtr ScriptingObjectResult(ScriptingObjectPtr wrapper)
{
    return wrapper;
}
inline ScriptingObjectPtr ScriptingObjectResult(std::nullptr_t)
{
    return nullptr;
}

// The managed class of array elements, searched in the core library and the loaded script
// assemblies (a nested class as "Outer.Inner"); null, after an error, when there is none.
ScriptingClassPtr FindScriptingBindingClass(const char* nameSpace, const char* name);

// A new managed array of the class named, holding a copy of the values; an array made by the
// engine passes unchanged. Null when the class is missing.
inline ScriptingArrayPtr ScriptingValueArrayResult(ScriptingArrayPtr array, const char*, const char*)
{
    return array;
}
template<class Container>
ScriptingArrayPtr ScriptingValueArrayResult(const Container& values, const char* nameSpace, const char* name)
{
    using Element = std::remove_cvref_t<decltype(*std::data(values))>;
    const ScriptingClassPtr elementClass = FindScriptingBindingClass(nameSpace, name);
    if (elementClass == nullptr)
        return nullptr;
    const int count = static_cast<int>(std::size(values));
    const ScriptingArrayPtr array = CreateScriptingArray(elementClass, count);
    if (count != 0)
        std::memcpy(GetScriptingArrayElementAddress(array, 0, sizeof(Element)), std::data(values), count * sizeof(Element));
    return array;
}

// A new managed array of the class named, holding the wrapper of each object (or each wrapper).
inline ScriptingArrayPtr ScriptingObjectArrayResult(ScriptingArrayPtr array, const char*, const char*)
{
    return array;
}
template<class Container>
ScriptingArrayPtr ScriptingObjectArrayResult(const Container& objects, const char* nameSpace, const char* name)
{
    const ScriptingClassPtr elementClass = FindScriptingBindingClass(nameSpace, name);
    if (elementClass == nullptr)
        return nullptr;
    const ScriptingArrayPtr array = CreateScriptingArray(elementClass, static_cast<int>(std::size(objects)));
    int index = 0;
    for (const auto& object : objects)
        SetScriptingArrayObjectElement(array, index++, ScriptingObjectResult(object));
    return array;
}

// A new managed string array of the texts; an array made by the engine passes unchanged.
inline ScriptingArrayPtr ScriptingStringArrayResult(ScriptingArrayPtr array)
{
    return array;
}
ScriptingArrayPtr NewScriptingStringArray(int length);
template<class Container>
ScriptingArrayPtr ScriptingStringArrayResult(const Container& texts)
{
    const ScriptingArrayPtr array = NewScriptingStringArray(static_cast<int>(std::size(texts)));
    int index = 0;
    for (const auto& text : texts)
        SetScriptingArrayStringElement(array, index++, ScriptingStringResult(text));
    return array;
}
