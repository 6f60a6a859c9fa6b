/*
 * Lets managed coroutine methods call into native code. Registration binds each managed method
 * name to a function here; a call then turns the managed arguments into native ones, runs the
 * matching MonoBehaviour method and converts any result back.
 */
#include "Runtime/Mono/ScriptComponentInternalCalls.h"

#include <string>

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace
{
// Each resolves the managed component first: a destroyed one raises the null-reference exception.
MonoObject* StartCoroutine_Auto(MonoObject* self, MonoObject* routine)
{
    MonoBehaviour* behaviour = ScriptingObjectToNativeOrThrow<MonoBehaviour>(AsScripting(self));
    return AsMono(behaviour->StartCoroutineFromEnumerator(AsScripting(routine)));
}

MonoObject* StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value)
{
    MonoBehaviour* behaviour = ScriptingObjectToNativeOrThrow<MonoBehaviour>(AsScripting(self));
    // The local string owns the characters, so the pointer from c_str() stays valid for the whole
    // call.
    const std::string name = ScriptingStringToStdString(AsScripting(methodName));
    return AsMono(behaviour->StartCoroutineManaged(name.c_str(), AsScripting(value)));
}

void StopCoroutine(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = ScriptingObjectToNativeOrThrow<MonoBehaviour>(AsScripting(self));
    const std::string name = ScriptingStringToStdString(AsScripting(methodName));
    behaviour->StopCoroutineByName(name.c_str());
}

void StopAllCoroutines(MonoObject* self)
{
    ScriptingObjectToNativeOrThrow<MonoBehaviour>(AsScripting(self))->StopAllCoroutines();
}

// Unlike the functions above, this takes the native coroutine pointer itself, so no component is
// resolved and a destroyed component does not matter.
void ReleaseCoroutineObject(void* coroutine)
{
    ReleaseManagedCoroutine(static_cast<Coroutine*>(coroutine));
}

template<class Function>
void Register(const char* name, Function function)
{
    // The cast drops the function's type: a parameter list that differs from the managed
    // declaration is not noticed by the compiler and breaks at the call.
    mono_add_internal_call(name, reinterpret_cast<const void*>(function));
}
}

void RegisterScriptComponentInternalCalls()
{
    // Mono looks a method up by this exact text, so a renamed managed method or namespace needs
    // the same change here.
    Register("TamsoEngine.MonoBehaviour::StartCoroutine_Auto", &StartCoroutine_Auto);
    Register("TamsoEngine.MonoBehaviour::StartCoroutine", &StartCoroutine);
    Register("TamsoEngine.MonoBehaviour::StopCoroutine", &StopCoroutine);
    Register("TamsoEngine.MonoBehaviour::StopAllCoroutines", &StopAllCoroutines);
    Register("TamsoEngine.Coroutine::ReleaseCoroutine", &ReleaseCoroutineObject);
}
