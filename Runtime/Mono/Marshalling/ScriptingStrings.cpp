/*
 * Converts between native text and managed strings. The creating functions funnel through helpers
 * that replace a failed conversion with the empty string. Reading back tries an ASCII copy through
 * a stack buffer first and falls back to the runtime's converter for long or non-ASCII text.
 */
#include "Runtime/Mono/Marshalling/ScriptingStrings.h"

#include <cstring>

#include "Runtime/Mono/Embedding/MonoIncludes.h"

namespace
{
// Counted in UTF-16 units; it is also the stack buffer's size in bytes, which suffices because
// ASCII takes one byte per unit.
const size_t kFastCopyLimit = 256;

MonoString* EmptyString()
{
    return mono_string_new_len(mono_domain_get(), "", 0);
}

MonoString* OrEmpty(MonoString* text)
{
    return text != nullptr ? text : EmptyString();
}

// Text that is not UTF-8 gives null.
MonoString* NewString(const char* utf8, size_t byteLength)
{
    return mono_string_new_len(mono_domain_get(), utf8, static_cast<unsigned int>(byteLength));
}
}

ScriptingStringPtr CreateScriptingString(const char* utf8)
{
    if (utf8 == nullptr)
        return AsScripting(EmptyString());
    return AsScripting(OrEmpty(NewString(utf8, std::strlen(utf8))));
}

ScriptingStringPtr CreateScriptingStringFromCString(const char* utf8)
{
    return CreateScriptingString(utf8);
}

ScriptingStringPtr CreateScriptingStringFromStdString(const std::string& utf8)
{
    // Passing c_str() ends the text at its first zero byte, even if the std::string is longer.
    return CreateScriptingString(utf8.c_str());
}

ScriptingStringPtr CreateScriptingStringWithLength(const char* utf8, size_t byteLength)
{
    if (utf8 == nullptr)
        return AsScripting(EmptyString());
    return AsScripting(OrEmpty(NewString(utf8, byteLength)));
}

bool IsConvertibleToScriptingString(const char* utf8, size_t byteLength)
{
    // Tests the raw result without OrEmpty, which would turn a failure into a valid string.
    return NewString(utf8, byteLength) != nullptr;
}

ScriptingStringPtr CreateScriptingStringFromUTF16(const uint16_t* utf16)
{
    if (utf16 == nullptr)
        return AsScripting(EmptyString());
    size_t length = 0;
    while (utf16[length] != 0)
        ++length;
    return AsScripting(OrEmpty(mono_string_new_utf16(mono_domain_get(), utf16, static_cast<int32_t>(length))));
}

bool IsPureASCII(const uint16_t* characters, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        if (characters[i] >= 128)
            return false;
    }
    return true;
}

// On failure `copied` is the index of the first unit outside ASCII: for 'a', 'b', 0xE9 it is 2,
// with two bytes written. No terminator is added, and the output must have room for `length`
// bytes.
bool CopyASCIIFromUTF16(const uint16_t* characters, size_t length, char* output, size_t& copied)
{
    for (copied = 0; copied < length; ++copied)
    {
        if (characters[copied] >= 128)
            return false;
        output[copied] = static_cast<char>(characters[copied]);
    }
    return true;
}

std::string ScriptingStringToStdString(ScriptingStringPtr text)
{
    if (text == nullptr)
        return std::string();
    MonoString* string = AsMono(text);
    const size_t length = static_cast<size_t>(mono_string_length(string));
    const uint16_t* characters = mono_string_chars(string);
    if (length <= kFastCopyLimit)
    {
        char buffer[kFastCopyLimit];
        size_t copied = 0;
        // A partial copy is discarded, and the whole string is converted again below.
        if (CopyASCIIFromUTF16(characters, length, buffer, copied))
            return std::string(buffer, length);
    }
    char* utf8 = mono_string_to_utf8(string);
    if (utf8 == nullptr)
        return std::string();
    std::string result(utf8);
    // The runtime allocated this buffer, so it goes back through mono_free once the text is
    // copied.
    mono_free(utf8);
    return result;
}

void ScriptingStringArgToStdString(std::string& output, ScriptingStringPtr text)
{
    const std::string converted = ScriptingStringToStdString(text);
    // Assigning from c_str() cuts at the first zero, which the ASCII path above would keep:
    // "ab\0c" arrives as "ab".
    output.assign(converted.c_str());
}

int ScriptingStringArgLength(ScriptingStringPtr text)
{
    return text != nullptr ? mono_string_length(AsMono(text)) : 0;
}
