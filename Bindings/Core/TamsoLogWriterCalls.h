#pragma once

#include "Runtime/Mono/Marshalling/ScriptingBindings.h"

// Hand-written bodies of the internal calls of Bindings/Core/TamsoLogWriter.bindings.

// The text printed unchanged to the console, outside the typed log; null prints nothing.
void WriteScriptConsoleText(const ScriptingStringArg& text);
