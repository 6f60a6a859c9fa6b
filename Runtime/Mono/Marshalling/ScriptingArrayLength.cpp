/*
 * Finds the header word that holds a managed array's length by experiment, once per process, then
 * overwrites that word to shorten or restore an array.
 */
#include "Runtime/Mono/Embedding/MonoHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingArrayLength.h"

#include <cstdint>
#include <cstring>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>
#include <mutex>

namespace
{
// The two values differ by one and the changed one is smaller (12061 and 12060), so the probe
// never claims more elements than it has.
constexpr uintptr_t kProbeLength = 0x2f1d;
constexpr uintptr_t kProbeChanged = 0x2f1c;

int ProbeLengthOffset()
{
    MonoArray* probe = mono_array_new(mono_domain_get(), mono_get_byte_class(), kProbeLength);
    if (probe == nullptr)
        return -1;
    char* header = reinterpret_cast<char*>(probe);
    const char* elements = mono_array_addr_with_size(probe, 1, 0);
    for (ptrdiff_t offset = 0; offset + static_cast<ptrdiff_t>(sizeof(uintptr_t)) <= elements - header;
         offset += static_cast<ptrdiff_t>(sizeof(uintptr_t)))
    {
        uintptr_t word = 0;
        std::memcpy(&word, header + offset, sizeof(word));
        if (word != kProbeLength)
            continue;
        std::memcpy(header + offset, &kProbeChanged, sizeof(kProbeChanged));
        const bool isLength = mono_array_length(probe) == kProbeChanged;
        // The word is put back whether or not it matched, as a chance match belongs to some other
        // header field.
        std::memcpy(header + offset, &kProbeLength, sizeof(kProbeLength));
        if (isLength)
            return static_cast<int>(offset);
    }
    return -1;
}
}

int GetScriptingArrayLengthOffset()
{
    static std::once_flag s_Probed;
    static int s_Offset = -1;
    // A failed probe is remembered too: -1 stays for good and is not retried.
    std::call_once(s_Probed, [] { s_Offset = ProbeLengthOffset(); });
    return s_Offset;
}

int SetScriptingArrayVisibleLength(ScriptingArrayPtr array, int length, int capacity)
{
    const int offset = GetScriptingArrayLengthOffset();
    if (array == nullptr || offset < 0)
        return -1;
    if (length < 0)
        length = 0;
    // A length above the capacity would let managed bounds checks pass beyond the array's storage.
    if (length > capacity)
        length = capacity;
    const uintptr_t word = static_cast<uintptr_t>(length);
    std::memcpy(reinterpret_cast<char*>(AsMono(array)) + offset, &word, sizeof(word));
    return length;
}
