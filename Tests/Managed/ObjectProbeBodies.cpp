#include "ObjectProbeBodies.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingHandles.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/DelayedCallManager.h"

LogCapture*& RunningTableLog()
{
    static LogCapture* capture = nullptr;
    return capture;
}

double& DelayedCallTime()
{
    static double time = 0.0;
    return time;
}

std::string LoggedText()
{
    return RunningTableLog() != nullptr ? RunningTableLog()->Text() : std::string();
}

void ClearLoggedText()
{
    if (RunningTableLog() != nullptr)
        RunningTableLog()->Clear();
}

void RunDueDelayedCalls()
{
    DelayedCallTime() += 1.0;
    GetDelayedCallManager().Update(kDelayedCallAfterUpdate);
}

Tamso::Component* NewDetachedRigidbody()
{
    return static_cast<Tamso::Component*>(Object::Produce(ClassID(Rigidbody), 0, kMemBaseObject, kCreateObjectDefault));
}

ScriptingObjectPtr RewrapObject(ScriptingObjectPtr wrapper)
{
    MonoObject* const original = AsMono(wrapper);
    MonoClass* const klass = mono_object_get_class(original);
    MonoObject* const copy = mono_object_new(mono_domain_get(), klass);
    int instanceID = GetInstanceIDFromScriptingWrapper(wrapper);
    mono_field_set_value(copy, mono_class_get_field_from_name(klass, "instanceId"), &instanceID);
    return AsScripting(copy);
}
