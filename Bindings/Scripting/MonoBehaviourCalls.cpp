/*
 * Checks the arguments of a coroutine start, turns the managed receiver into its native script
 * component and hands that component the routine, or the method name with its value.
 */
#include "Bindings/Scripting/MonoBehaviourCalls.h"

#include "Runtime/Mono/Coroutines/Coroutine.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/ScriptComponents/MonoBehaviour.h"

namespace
{
MonoBehaviour& ScriptComponentOfReceiver(ScriptingObjectPtr self)
{
    Object& object = *ScriptingObjectToNativeOrThrow<Object>(self);
    // Must come before the cast: the lookup above accepts a native object of another class, and
    // static_cast tests nothing at run time.
    if (!Object::IsDerivedFromClassID(object.GetClassID(), ClassID(MonoBehaviour)))
        RaiseArgumentException("Coroutines can only be started from a MonoBehaviour");
    return static_cast<MonoBehaviour&>(object);
}
}

ScriptingObjectPtr StartCoroutineOfScript(ScriptingObjectPtr self, ScriptingObjectPtr routine)
{
    CheckArgumentNotNull(routine);
    return ScriptComponentOfReceiver(self).StartCoroutineFromEnumerator(routine);
}

ScriptingObjectPtr StartCoroutineOfScriptByName(ScriptingObjectPtr self, const ScriptingStringArg& methodName,
                                                ScriptingObjectPtr value)
{
    // A null name has to raise here, before c_str() is taken from it.
    if (methodName.IsNull())
        RaiseNullException("(null)");
    return ScriptComponentOfReceiver(self).StartCoroutineManaged(methodName.c_str(), value);
}

void ReleaseCoroutineOfManaged(ScriptingObjectPtr coroutine)
{
    ScriptRecordOwner<Coroutine, ManagedCoroutineRelease>::Release(coroutine);
}
