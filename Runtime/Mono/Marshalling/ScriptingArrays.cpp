/*
 * Wraps the runtime's array functions for reading, writing and creating managed arrays. Reference
 * elements are read straight from their slots but stored through the collector's write barrier.
 * Creation of one-dimensional arrays goes through a per-thread table of array vtables, whose
 * entries are valid only while a global generation number stays the same. Raising that number
 * makes every thread look its entries up again without touching another thread's table.
 */
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"

#include <atomic>
#include <cstdint>

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Utilities/Log.h"

int GetScriptingArraySize(ScriptingArrayPtr array)
{
    return array != nullptr ? GetScriptingArrayLengthUnchecked(array) : 0;
}

int GetScriptingArrayLengthUnchecked(ScriptingArrayPtr array)
{
    // For a rectangular array this is the total over all dimensions: 3 by 4 gives 12. The array
    // must not be null.
    return static_cast<int>(mono_array_length(AsMono(array)));
}

void* GetScriptingArrayElementAddress(ScriptingArrayPtr array, int index, int elementSize)
{
    return mono_array_addr_with_size(AsMono(array), elementSize, static_cast<uintptr_t>(index));
}

int GetScriptingArrayElementSize(ScriptingArrayPtr array)
{
    return mono_array_element_size(mono_object_get_class(reinterpret_cast<MonoObject*>(AsMono(array))));
}

ScriptingClassPtr GetScriptingArrayElementClass(ScriptingArrayPtr array)
{
    if (array == nullptr)
        return nullptr;
    return AsScripting(mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(AsMono(array)))));
}

int GetScriptingArrayRank(ScriptingArrayPtr array)
{
    return array != nullptr ? static_cast<int>(mono_class_get_rank(mono_object_get_class(reinterpret_cast<MonoObject*>(AsMono(array)))))
                            : 0;
}

int GetScriptingArrayDimensionLength(ScriptingArrayPtr array, int dimension)
{
    // A null array has rank 0, so this test turns it away for any dimension, before the invoke.
    if (dimension < 0 || dimension >= GetScriptingArrayRank(array))
        return -1;
    // The runtime keeps the bounds of a rectangular array to itself; System.Array reads them.
    static MonoMethod* const s_GetLength = mono_class_get_method_from_name(mono_get_array_class(), "GetLength", 1);
    // The runtime takes a value-type argument by its address and returns the int result boxed.
    void* arguments[] = {&dimension};
    MonoObject* raised = nullptr;
    MonoObject* const length = mono_runtime_invoke(s_GetLength, reinterpret_cast<MonoObject*>(AsMono(array)), arguments, &raised);
    return raised == nullptr && length != nullptr ? *static_cast<int32_t*>(mono_object_unbox(length)) : -1;
}

// Only the element class is compared, so a float[,] passes as well as a float[]; a caller that
// needs a vector must check the rank too.
bool IsScriptingFloatArray(ScriptingArrayPtr array)
{
    return array != nullptr &&
           mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(AsMono(array)))) == mono_get_single_class();
}

ScriptingClassPtr GetScriptingFloatClass()
{
    return AsScripting(mono_get_single_class());
}

// The class must be Int32 itself: an array of an enum stored as int has the enum as its element
// class and gives false.
bool IsScriptingInt32Array(ScriptingArrayPtr array)
{
    return array != nullptr &&
           mono_class_get_element_class(mono_object_get_class(reinterpret_cast<MonoObject*>(AsMono(array)))) == mono_get_int32_class();
}

ScriptingClassPtr GetScriptingInt32Class()
{
    return AsScripting(mono_get_int32_class());
}

ScriptingObjectPtr* GetScriptingArrayObjectElementPtr(ScriptingArrayPtr array, int index)
{
    return static_cast<ScriptingObjectPtr*>(GetScriptingArrayElementAddress(array, index, sizeof(MonoObject*)));
}

ScriptingStringPtr* GetScriptingArrayStringElementPtr(ScriptingArrayPtr array, int index)
{
    return static_cast<ScriptingStringPtr*>(GetScriptingArrayElementAddress(array, index, sizeof(MonoString*)));
}

ScriptingObjectPtr GetScriptingArrayObjectElement(ScriptingArrayPtr array, int index)
{
    return *GetScriptingArrayObjectElementPtr(array, index);
}

ScriptingStringPtr GetScriptingArrayStringElement(ScriptingArrayPtr array, int index)
{
    return *GetScriptingArrayStringElementPtr(array, index);
}

void SetScriptingArrayObjectElement(ScriptingArrayPtr array, int index, ScriptingObjectPtr value)
{
    // The barrier tells the collector about the new reference. A plain write through the element
    // pointer could leave an old array pointing at a young object that the collector does not know
    // is in use.
    mono_gc_wbarrier_set_arrayref(AsMono(array), GetScriptingArrayObjectElementPtr(array, index), AsMono(value));
}

void SetScriptingArrayStringElement(ScriptingArrayPtr array, int index, ScriptingStringPtr value)
{
    mono_gc_wbarrier_set_arrayref(AsMono(array), GetScriptingArrayStringElementPtr(array, index),
                                  reinterpret_cast<MonoObject*>(AsMono(value)));
}

namespace
{
// Starts at 1 so that a zero-filled cache entry, whose generation is 0, does not match before it
// has been filled.
std::atomic<unsigned> s_ClassCacheGeneration{1};

// The runtime's array entry looks the array class up under the image lock on every call; the
// vtable of each element class's array is kept per thread instead, until the next reload.
struct ArrayVTableEntry
{
    unsigned generation = 0;
    MonoDomain* domain = nullptr;
    MonoClass* elementClass = nullptr;
    MonoVTable* vtable = nullptr;
};
constexpr size_t kArrayVTableSlots = 64;
// Each thread has its own table, so lookups need no lock.
thread_local ArrayVTableEntry t_ArrayVTables[kArrayVTableSlots];

MonoVTable* FindArrayVTable(MonoDomain* domain, MonoClass* elementClass)
{
    const unsigned generation = GetScriptingClassCacheGeneration();
    // The low four address bits are dropped because alignment makes them much alike between
    // classes. Address 0x1230 becomes 0x123, which is 291, and falls in slot 35; 0x1630 falls
    // there too, and the later one simply replaces the earlier.
    ArrayVTableEntry& entry = t_ArrayVTables[(reinterpret_cast<uintptr_t>(elementClass) >> 4) % kArrayVTableSlots];
    // All three parts must match: the slot may be shared by several classes, a vtable belongs to
    // one domain, and a reload may have made the class pointer stale.
    if (entry.generation == generation && entry.elementClass == elementClass && entry.domain == domain)
        return entry.vtable;
    MonoClass* const arrayClass = mono_array_class_get(elementClass, 1);
    MonoVTable* const vtable = arrayClass != nullptr ? mono_class_vtable(domain, arrayClass) : nullptr;
    // A failed lookup is not stored, so it leaves the slot's entry as it was and is tried again
    // next time.
    if (vtable != nullptr)
        entry = {generation, domain, elementClass, vtable};
    return vtable;
}
}

unsigned GetScriptingClassCacheGeneration()
{
    return s_ClassCacheGeneration.load(std::memory_order_acquire);
}

void InvalidateScriptingClassCaches()
{
    // Entries are not cleared here; each thread finds its own out of date at its next lookup.
    s_ClassCacheGeneration.fetch_add(1, std::memory_order_acq_rel);
}

ScriptingArrayPtr CreateScriptingArray(ScriptingClassPtr elementClass, int length)
{
    if (elementClass == nullptr || length < 0)
    {
        ErrorString(elementClass == nullptr ? "A managed array needs an element class" : "A managed array cannot have a negative length");
        return nullptr;
    }
    MonoDomain* const domain = mono_domain_get();
    if (MonoVTable* const vtable = FindArrayVTable(domain, AsMono(elementClass)))
        return AsScripting(mono_array_new_specific(vtable, static_cast<uintptr_t>(length)));
    // Reached when no vtable was found; the runtime's general entry then does its own lookup.
    return AsScripting(mono_array_new(domain, AsMono(elementClass), static_cast<uintptr_t>(length)));
}

namespace
{
ScriptingArrayPtr CreateRectangularArray(ScriptingClassPtr elementClass, const int* dimensions, int rank)
{
    // Room for three dimensions, the highest rank passed by the callers below; a higher rank needs
    // a larger array.
    uintptr_t lengths[3] = {};
    for (int i = 0; i < rank; ++i)
    {
        if (dimensions[i] < 0)
        {
            ErrorString("A managed array cannot have a negative length");
            return nullptr;
        }
        lengths[i] = static_cast<uintptr_t>(dimensions[i]);
    }
    if (elementClass == nullptr)
    {
        ErrorString("A managed array needs an element class");
        return nullptr;
    }
    MonoClass* arrayClass = mono_array_class_get(AsMono(elementClass), static_cast<uint32_t>(rank));
    // Null lower bounds make every dimension start at index 0.
    return AsScripting(mono_array_new_full(mono_domain_get(), arrayClass, lengths, nullptr));
}
}

ScriptingArrayPtr CreateScriptingArray2D(int length0, int length1, ScriptingClassPtr elementClass)
{
    const int lengths[] = {length0, length1};
    return CreateRectangularArray(elementClass, lengths, 2);
}

ScriptingArrayPtr CreateScriptingArray3D(int length0, int length1, int length2, ScriptingClassPtr elementClass)
{
    const int lengths[] = {length0, length1, length2};
    return CreateRectangularArray(elementClass, lengths, 3);
}

ScriptingArrayPtr StringVectorToScriptingArray(const std::vector<std::string>& texts)
{
    ScriptingArrayPtr array = CreateScriptingArray(AsScripting(mono_get_string_class()), static_cast<int>(texts.size()));
    // Each string is created and stored before the next is made, so element i matches text i.
    for (size_t i = 0; i < texts.size(); ++i)
        SetScriptingArrayStringElement(array, static_cast<int>(i), CreateScriptingStringFromStdString(texts[i]));
    return array;
}
