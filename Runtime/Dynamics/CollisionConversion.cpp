/*
 * Builds the managed Collision and ControllerColliderHit objects that scripts receive from native
 * contact and controller-hit records. Each conversion first makes sure its class and field offsets
 * are cached, then allocates the managed object and writes its fields by offset. Values are copied
 * directly, while references go through the garbage collector's write barrier. Collisions are
 * reached through a script component hook, which has to be installed first; controller hits are
 * converted by a direct call.
 */
#include "Runtime/Dynamics/CollisionConversion.h"

#include "Runtime/Dynamics/CharacterController.h"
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

// Shared by all conversions without a lock, and filled by LookUpClasses before anything reads it.
CollisionClasses s_Classes;

// Returns -1 for a missing field, which the lookups treat as failure. A found offset counts from
// the start of the object, header included, so FieldAt can add it to the object pointer.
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
    // The class pointer is the cache key: the same pointer means the stored offsets still hold, a
    // different one has them all looked up again.
    if (collision == s_Classes.collision)
        return true;
    // Collected in a local and copied only when complete. A failed lookup therefore leaves the old
    // cache in place and is tried again at the next call.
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

// A reference stored into a managed object must go through the barrier, or the collector could
// miss it. Plain numbers and vectors need no barrier and are written through FieldAt.
void StoreField(MonoObject* object, int offset, ScriptingObjectPtr value)
{
    mono_gc_wbarrier_set_field(object, FieldAt<void>(object, offset), AsMono(value));
}

ScriptingObjectPtr WrapperOf(Object* object)
{
    return object != nullptr ? GetOrCreateScriptingWrapper(object) : nullptr;
}

// ControllerColliderHit's class and field offsets, looked up as Collision's are.
struct ControllerHitClass
{
    MonoClass* klass = nullptr;
    int controller = -1;
    int collider = -1;
    int point = -1;
    int normal = -1;
    int moveDirection = -1;
    int moveLength = -1;
    int push = -1;
};

ControllerHitClass s_ControllerHit;

bool LookUpControllerHitClass()
{
    MonoClass* const klass = AsMono(FindScriptingBindingClass("TamsoEngine", "ControllerColliderHit"));
    if (klass == nullptr)
        return false;
    if (klass == s_ControllerHit.klass)
        return true;
    ControllerHitClass found;
    found.klass = klass;
    found.controller = FieldOffset(klass, "m_Controller");
    found.collider = FieldOffset(klass, "m_Collider");
    found.point = FieldOffset(klass, "m_Point");
    found.normal = FieldOffset(klass, "m_Normal");
    found.moveDirection = FieldOffset(klass, "m_MoveDirection");
    found.moveLength = FieldOffset(klass, "m_MoveLength");
    found.push = FieldOffset(klass, "m_Push");
    // One missing field rejects the whole class, so the conversion never writes at offset -1.
    if (found.controller < 0 || found.collider < 0 || found.point < 0 || found.normal < 0 || found.moveDirection < 0 ||
        found.moveLength < 0 || found.push < 0)
        return false;
    s_ControllerHit = found;
    return true;
}

// The hook's signature is untyped; whoever calls it must pass a ContactRecord.
ScriptingObjectPtr ConvertHook(void* nativeCollision)
{
    return ConvertCollisionToScripting(*static_cast<const ContactRecord*>(nativeCollision));
}
}

// Describes the contact as seen by the receiving side, so body, collider, velocity and normals all
// depend on record.swapped. Returns null when the managed classes can't be looked up.
ScriptingObjectPtr ConvertCollisionToScripting(const ContactRecord& record)
{
    if (!LookUpClasses())
        return nullptr;
    // Side A receives while the record is not swapped: the other side is B.
    const bool receiverIsA = !record.swapped;
    Rigidbody* const otherBody = receiverIsA ? record.rigidbodyB : record.rigidbodyA;
    Collider* const otherCollider = receiverIsA ? record.colliderB : record.colliderA;
    // The recorded velocity is negated for side A: a record of (0, -3, 0) reaches A as (0, 3, 0)
    // and B unchanged.
    const Vector3f relativeVelocity = receiverIsA ? -record.relativeVelocity : record.relativeVelocity;

    const ScriptingArrayPtr contacts =
        CreateScriptingArray(AsScripting(s_Classes.contactPoint), static_cast<int>(record.contacts.size()));
    for (size_t i = 0; i < record.contacts.size(); ++i)
    {
        const ContactRecordPoint& source = record.contacts[i];
        ScriptingContactPoint& point = GetScriptingArrayElements<ScriptingContactPoint>(contacts)[i];
        point.point = source.point;
        // Normals flip the opposite way from the velocity: A gets them as recorded, B gets them
        // negated.
        point.normal = receiverIsA ? source.normal : -source.normal;
        StoreScriptingReference(point.thisCollider, WrapperOf(receiverIsA ? source.colliderA : source.colliderB));
        StoreScriptingReference(point.otherCollider, WrapperOf(receiverIsA ? source.colliderB : source.colliderA));
    }

    MonoObject* const collision = AsMono(ScriptingObjectNew(AsScripting(s_Classes.collision)));
    *FieldAt<Vector3f>(collision, s_Classes.relativeVelocity) = relativeVelocity;
    // Stays null when the other side has no rigid body, since WrapperOf passes null through.
    StoreField(collision, s_Classes.rigidbody, WrapperOf(otherBody));
    StoreField(collision, s_Classes.collider, WrapperOf(otherCollider));
    StoreField(collision, s_Classes.contacts, reinterpret_cast<ScriptingObjectPtr>(contacts));
    return AsScripting(collision);
}

// Returns null when the class lookup fails, like the collision conversion. The record's collider
// may be null, and the managed field is then null too.
ScriptingObjectPtr ConvertControllerHitToScripting(CharacterController& controller, const ControllerHitRecord& record)
{
    if (!LookUpControllerHitClass())
        return nullptr;
    MonoObject* const hit = AsMono(ScriptingObjectNew(AsScripting(s_ControllerHit.klass)));
    StoreField(hit, s_ControllerHit.controller, WrapperOf(&controller));
    StoreField(hit, s_ControllerHit.collider, WrapperOf(record.collider));
    *FieldAt<Vector3f>(hit, s_ControllerHit.point) = record.point;
    *FieldAt<Vector3f>(hit, s_ControllerHit.normal) = record.normal;
    *FieldAt<Vector3f>(hit, s_ControllerHit.moveDirection) = record.moveDirection;
    *FieldAt<float>(hit, s_ControllerHit.moveLength) = record.moveLength;
    *FieldAt<int32_t>(hit, s_ControllerHit.push) = 0;
    return AsScripting(hit);
}

void InstallCollisionConversion()
{
    // The current hooks are read, changed in one entry and written back, so the other hooks
    // survive. Removal works the same way.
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
