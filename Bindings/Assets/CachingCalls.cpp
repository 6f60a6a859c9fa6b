/*
 * Copies the cache's index into a new managed array, filling each record in place through its
 * element address. The native struct must match the managed layout byte for byte.
 */
#include "Bindings/Assets/CachingCalls.h"

#include "Runtime/Loading/CachingAccess.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"

namespace
{
// The managed CacheIndex as the runtime lays it out (sequential, in field order): 12 bytes on the
// 32-bit device, 16 with the 64-bit reference.
struct ScriptingCacheIndex
{
    ScriptingObjectPtr name;
    int32_t bytesUsed;
    int32_t expires;
};
// 8 bytes of reference plus two 4-byte integers make 16, so element 3 starts 48 bytes into the
// array's data.
static_assert(sizeof(ScriptingCacheIndex) == 16, "the managed CacheIndex's layout");
}

ScriptingArrayPtr CacheIndexForScripting()
{
    const ScriptingClassPtr klass = FindScriptingBindingClass("TamsoEngine", "CacheIndex");
    // A missing class gives null, whereas an empty cache gives an array of length 0.
    if (klass == nullptr)
        return nullptr;
    const std::vector<CacheIndexEntry> entries = GetCachingAccess().GetIndex();
    const ScriptingArrayPtr array = CreateScriptingArray(klass, static_cast<int>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i)
    {
        ScriptingCacheIndex& record = *static_cast<ScriptingCacheIndex*>(
            GetScriptingArrayElementAddress(array, static_cast<int>(i), sizeof(ScriptingCacheIndex)));
        // The name is a managed reference and goes through the store helper; the two integers are
        // plain values.
        StoreScriptingReference(record.name, reinterpret_cast<ScriptingObjectPtr>(ScriptingStringResult(entries[i].name.c_str())));
        record.bytesUsed = entries[i].bytesUsed;
        record.expires = entries[i].expires;
    }
    return array;
}
