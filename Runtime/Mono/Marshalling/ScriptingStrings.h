#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

// Managed strings in the current domain. A text that is null or does not convert gives the
// empty managed string, never null.
ScriptingStringPtr CreateScriptingString(const char* utf8);
ScriptingStringPtr CreateScriptingStringFromCString(const char* utf8);
ScriptingStringPtr CreateScriptingStringFromStdString(const std::string& utf8);
ScriptingStringPtr CreateScriptingStringWithLength(const char* utf8, size_t byteLength);
// Whether the runtime reads the bytes as UTF-8 (the string it makes for the test is dropped).
bool IsConvertibleToScriptingString(const char* utf8, size_t byteLength);
ScriptingStringPtr CreateScriptingStringFromUTF16(const uint16_t* utf16);

// UTF-8 of a managed string; empty for null. Short ASCII strings are copied without the runtime.
std::string ScriptingStringToStdString(ScriptingStringPtr text);

// Internal-call string arguments: UTF-8 up to the first zero byte, and the length in UTF-16 units.
void ScriptingStringArgToStdString(std::string& output, ScriptingStringPtr text);
int ScriptingStringArgLength(ScriptingStringPtr text);

bool IsPureASCII(const uint16_t* characters, size_t length);
// Copies while the code units are below 128; copied tells how many. True when all were copied.
bool CopyASCIIFromUTF16(const uint16_t* characters, size_t length, char* output, size_t& copied);
