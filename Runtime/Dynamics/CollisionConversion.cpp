#include "Runtime/Dynamics/CollisionConversion.h"

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/ScriptingPhysicsRecords.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptComponentHooks.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace
{
// The classes and Collision's field offsets, looked up again only when the engine assembly was
// loaded anew.
struct CollisionClasses
{
    MonoClass* collision = nullptr;
    MonoClass* contactPoint = nullptr;
    int relativeVelocity = -1;
    int rigidbody = -1;
    int collider = -1;
    int contacts = -1;
};

CollisionClasses s_Classes;

int FieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* const field = mono_class_get_field_from_name(klass, name);
    return field != nullptr ? static_cast<int>(mono_field_get_offset(field)) : -1;
}

bool LookUpClasses()
{
    MonoClass* const collision = AsMono(FindScriptingBindingClass("TamsoEngine", "Collision"));
    if (collision == nullptr)
        return false;
    if (collision == s_Classes.collision)
        return true;
    CollisionClasses classes;
    classes.collision = collision;
    classes.contactPoint = AsMono(FindScriptingBindingClass("TamsoEngine", "ContactPoint"));
    classes.relativeVelocity = FieldOffset(collision, "m_RelativeVelocity");
    classes.rigidbody = FieldOffset(collision, "m_Rigidbody");
    classes.collider = FieldOffset(collision, "m_Collider");
    classes.contacts = FieldOffset(collision, "m_Contacts");
    if (classes.contactPoint == nullptr || classes.relativeVelocity < 0 || classes.rigidbody < 0 || classes.collider < 0 ||
        classes.contacts < 0)
        return false;
    s_Classes = classes;
    return true;
}

template<class T>
T* FieldAt(MonoObject* object, int offset)
{
    return reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
}

void StoreField(MonoObject* object, int offset, ScriptingObjectPtr value)
{
    mono_gc_wbarrier_set_field(object, FieldAt<void>(object, offset), AsMono(value));
}

ScriptingObjectPtr WrapperOf(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

ScriptingObjectPtr ConvertHook(void* nativeCollision)
{
    return ConvertCollisionToScripting(*static_cast<const ContactRecord*>(nativeCollision));
}
}

ScriptingObjectPtr ConvertCollisionToScripting(const ContactRecord& record)
{
    if (!LookUpClasses())
        return nullptr;
    // Side A receives while the record is not swapped: the other side is B.
    const bool receiverIsA = !record.swapped;
    Rigidbody* const otherBody = receiverIsA ? record.rigidbodyB : record.rigidbodyA;
    Collider* const otherCollider = receiverIsA ? record.colliderB : record.colliderA;
    const Vector3f relativeVelocity = receiverIsA ? -record.relativeVelocity : record.relativeVelocity;

    const ScriptingArrayPtr contacts =
        CreateScriptingArray(AsScripting(s_Classes.contactPoint), static_cast<int>(record.contacts.size()));
    for (size_t i = 0; i < record.contacts.size(); ++i)
    {
        const ContactRecordPoint& source = record.contacts[i];
        ScriptingContactPoint& point = GetScriptingArrayElements<ScriptingContactPoint>(contacts)[i];
        point.point = source.point;
        point.normal = receiverIsA ? source.normal : -source.normal;
        StoreScriptingReference(point.thisCollider, WrapperOf(receiverIsA ? source.colliderA : source.colliderB));
        StoreScriptingReference(point.otherCollider, WrapperOf(receiverIsA ? source.colliderB : source.colliderA));
    }

    MonoObject* const collision = AsMono(ScriptingObjectNew(AsScripting(s_Classes.collision)));
    *FieldAt<Vector3f>(collision, s_Classes.relativeVelocity) = relativeVelocity;
    StoreField(collision, s_Classes.rigidbody, WrapperOf(otherBody));
    StoreField(collision, s_Classes.collider, WrapperOf(otherCollider));
    StoreField(collision, s_Classes.contacts, reinterpret_cast<ScriptingObjectPtr>(contacts));
    return AsScripting(collision);
}

void InstallCollisionConversion()
{
    ScriptComponentHooks hooks = GetScriptComponentHooks();
    hooks.convertCollision = &ConvertHook;
    SetScriptComponentHooks(hooks);
}

void RemoveCollisionConversion()
{
    ScriptComponentHooks hooks = GetScriptComponentHooks();
    hooks.convertCollision = nullptr;
    SetScriptComponentHooks(hooks);
}
