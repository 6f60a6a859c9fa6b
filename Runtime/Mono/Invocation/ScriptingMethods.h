#pragma once

#include "Runtime/Mono/ManagedClasses/ScriptingMethod.h"
#include "Runtime/Utilities/dynamic_array.h"

// Queries of script method records.
const char* GetScriptingMethodName(const ScriptingMethod* method);
int GetScriptingMethodParameterCount(const ScriptingMethod* method);
ScriptingClassPtr GetScriptingMethodReturnClass(const ScriptingMethod* method);
ScriptingClassPtr GetScriptingMethodFirstParameterClass(const ScriptingMethod* method);
// The class and the runtime's type code of parameter i (below the parameter count).
ScriptingClassPtr GetScriptingMethodParameterClass(const ScriptingMethod* method, int index);
int GetScriptingMethodParameterTypeCode(const ScriptingMethod* method, int index);
bool ScriptingMethodIsInstance(const ScriptingMethod* method);
bool ScriptingMethodHasAttribute(const ScriptingMethod* method, ScriptingClassPtr attributeClass);
// Appends the records of the methods the class itself declares.
void GetScriptingClassMethods(ScriptingClassPtr klass, dynamic_array<ScriptingMethod*>& methods);
// The record of the override the object's class provides.
ScriptingMethod* GetVirtualScriptingMethod(ScriptingObjectPtr object, const ScriptingMethod* method);

// Calls the record on the target: its direct-call entry when it has one, else the runtime invoke
// with the argument pointers. The exception, when one is raised, goes to the out parameter.
ScriptingObjectPtr InvokeScriptingMethod(const ScriptingMethod* method, ScriptingObjectPtr target, void** arguments,
                                         ScriptingObjectPtr* exception);

// Runs the parameterless constructor the object's own class declares, when there is one.
void CallDefaultConstructor(ScriptingObjectPtr object, ScriptingObjectPtr* exception);
// The same, logging a raised exception; nothing for null.
void CallDefaultConstructorLogged(ScriptingObjectPtr object);
