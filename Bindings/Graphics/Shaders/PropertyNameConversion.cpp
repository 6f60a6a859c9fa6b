/*
 * Turns a managed string into a shader property index, using a stack buffer for short ASCII names
 * and a heap string for the rest. Both routes end in PropertyIndex, so they give the same index
 * for the same text.
 */
#include "Bindings/Graphics/Shaders/PropertyNameConversion.h"

#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
const size_t kShortNameLimit = 256;

int PropertyIndex(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.index;
}
}

int ScriptingStringToFastPropertyName(ScriptingStringPtr name)
{
    if (name == nullptr)
        return -1;
    MonoString* const text = AsMono(name);
    const size_t length = static_cast<size_t>(mono_string_length(text));
    // Strictly less, which leaves room for the terminator: a 255-character name puts it at
    // buffer[255], while 256 characters take the slower route.
    if (length < kShortNameLimit)
    {
        char buffer[kShortNameLimit];
        size_t copied = 0;
        if (CopyASCIIFromUTF16(mono_string_chars(text), length, buffer, copied))
        {
            buffer[length] = '\0';
            return PropertyIndex(buffer);
        }
    }
    // Also reached when a short name holds a non-ASCII character; whatever was copied to the
    // buffer is then ignored.
    return PropertyIndex(ScriptingStringToStdString(name).c_str());
}
