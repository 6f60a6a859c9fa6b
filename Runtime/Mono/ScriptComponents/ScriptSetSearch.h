#pragma once

#include "Runtime/Mono/Embedding/ScriptingHandles.h"

class MonoScript;

// Searches of the script manager's script set, in ascending instance-ID order. Each loads the
// script assets it passes when needed and drops the entries whose asset no longer exists; null
// when no script matches.
MonoScript* FindScriptByClassName(const char* className);
MonoScript* FindScriptByClassNamespaceAssembly(const char* className, const char* nameSpace, const char* assemblyName);
MonoScript* FindScriptForScriptingClass(ScriptingClassPtr klass);
