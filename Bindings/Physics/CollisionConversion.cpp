/*
 * Builds the managed objects that scripts receive for contacts and character controller hits, by
 * allocating them and writing their fields at looked-up offsets. Each conversion first runs its
 * lookup, which fills a cache shared by later calls, and only then uses the cached class and
 * offsets. When the lookup fails the conversion returns null before allocating anything. A contact
 * is mirrored as needed, so that the receiver's collider comes out as thisCollider whichever side
 * of the record it is on.
 */
#include "Bindings/Physics/CollisionConversion.h"

#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Bindings/Physics/PhysicsRecordConversion.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"

namespace
{
// The classes and Collision's field offsets, looked up again only when the engine assembly was
// loaded anew.
struct CollisionClasses
{
    ScriptingClassPtr collision = nullptr;
    ScriptingClassPtr contactPoint = nullptr;
    // -1 marks an offset that was not found; LookUpClasses refuses to cache a set that still holds
    // one.
    int relativeVelocity = -1;
    int rigidbody = -1;
    int collider = -1;
    int contacts = -1;
};

CollisionClasses s_Classes;

bool LookUpClasses()
{
    const ScriptingClassPtr collision = FindScriptingBindingClass("TamsoEngine", "Collision");
    if (collision == nullptr)
        return false;
    // The class pointer is the cache key: the same pointer means the stored offsets still apply,
    // another one forces all of them to be looked up again.
    if (collision == s_Classes.collision)
        return true;
    // Collected in a local and copied to the cache only when complete, so a failed lookup leaves
    // the cache as it was and the next call tries again.
    CollisionClasses classes;
    classes.collision = collision;
    classes.contactPoint = FindScriptingBindingClass("TamsoEngine", "ContactPoint");
    classes.relativeVelocity = GetScriptingFieldOffset(collision, "m_RelativeVelocity");
    classes.rigidbody = GetScriptingFieldOffset(collision, "m_Rigidbody");
    classes.collider = GetScriptingFieldOffset(collision, "m_Collider");
    classes.contacts = GetScriptingFieldOffset(collision, "m_Contacts");
    // One missing field rejects the whole set, because the conversion writes through every offset
    // without checking it.
    if (classes.contactPoint == nullptr || classes.relativeVelocity < 0 || classes.rigidbody < 0 || classes.collider < 0 ||
        classes.contacts < 0)
        return false;
    s_Classes = classes;
    return true;
}

// ControllerColliderHit's class and field offsets, looked up as Collision's are.
struct ControllerHitClass
{
    ScriptingClassPtr klass = nullptr;
    int controller = -1;
    int collider = -1;
    int point = -1;
    int normal = -1;
    int moveDirection = -1;
    int moveLength = -1;
    int push = -1;
};

// Starts with a null class, which cannot pass for a match: the lookup returns before the
// comparison when it finds no class.
ControllerHitClass s_ControllerHit;

bool LookUpControllerHitClass()
{
    const ScriptingClassPtr klass = FindScriptingBindingClass("TamsoEngine", "ControllerColliderHit");
    if (klass == nullptr)
        return false;
    if (klass == s_ControllerHit.klass)
        return true;
    ControllerHitClass found;
    found.klass = klass;
    found.controller = GetScriptingFieldOffset(klass, "m_Controller");
    found.collider = GetScriptingFieldOffset(klass, "m_Collider");
    found.point = GetScriptingFieldOffset(klass, "m_Point");
    found.normal = GetScriptingFieldOffset(klass, "m_Normal");
    found.moveDirection = GetScriptingFieldOffset(klass, "m_MoveDirection");
    found.moveLength = GetScriptingFieldOffset(klass, "m_MoveLength");
    found.push = GetScriptingFieldOffset(klass, "m_Push");
    // The same all-or-nothing rule as for Collision: the cache is replaced only when all seven
    // fields were found.
    if (found.controller < 0 || found.collider < 0 || found.point < 0 || found.normal < 0 || found.moveDirection < 0 ||
        found.moveLength < 0 || found.push < 0)
        return false;
    s_ControllerHit = found;
    return true;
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
    // The record holds A's velocity minus B's, and the receiver wants the other side's minus its
    // own. A stored (3, 0, 0) therefore reaches A as (-3, 0, 0) and B unchanged.
    const Vector3f relativeVelocity = receiverIsA ? -record.relativeVelocity : record.relativeVelocity;

    const ScriptingArrayPtr contacts =
        CreateScriptingArray(s_Classes.contactPoint, static_cast<int>(record.contacts.size()));
    for (size_t i = 0; i < record.contacts.size(); ++i)
    {
        const ContactRecordPoint& source = record.contacts[i];
        ScriptingContactPoint& point = GetScriptingArrayElements<ScriptingContactPoint>(contacts)[i];
        point.point = source.point;
        // The normal turns around together with the swapped collider pair below, so the two stay
        // consistent: a stored (0, 1, 0) reaches side B as (0, -1, 0).
        point.normal = receiverIsA ? source.normal : -source.normal;
        // Managed references go through StoreScriptingReference for the write barrier; plain
        // values such as the point are simply assigned.
        StoreScriptingReference(point.thisCollider, GetOrCreateScriptingWrapper(receiverIsA ? source.colliderA : source.colliderB));
        StoreScriptingReference(point.otherCollider, GetOrCreateScriptingWrapper(receiverIsA ? source.colliderB : source.colliderA));
    }

    // No constructor runs, so the four fields looked up earlier are all filled in by hand below.
    const ScriptingObjectPtr collision = ScriptingObjectNew(s_Classes.collision);
    ScriptingFieldAt<Vector3f>(collision, s_Classes.relativeVelocity) = relativeVelocity;
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(collision, s_Classes.rigidbody),
                            GetOrCreateScriptingWrapper(otherBody));
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(collision, s_Classes.collider),
                            GetOrCreateScriptingWrapper(otherCollider));
    // A managed array is itself a managed object, so its pointer can be stored in an object field
    // after the cast.
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(collision, s_Classes.contacts),
                            reinterpret_cast<ScriptingObjectPtr>(contacts));
    return collision;
}

ScriptingObjectPtr ConvertControllerHitToScripting(CharacterController& controller, const ControllerHitRecord& record)
{
    if (!LookUpControllerHitClass())
        return nullptr;
    const ScriptingObjectPtr hit = ScriptingObjectNew(s_ControllerHit.klass);
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(hit, s_ControllerHit.controller),
                            GetOrCreateScriptingWrapper(&controller));
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(hit, s_ControllerHit.collider),
                            GetOrCreateScriptingWrapper(record.collider));
    ScriptingFieldAt<Vector3f>(hit, s_ControllerHit.point) = record.point;
    ScriptingFieldAt<Vector3f>(hit, s_ControllerHit.normal) = record.normal;
    ScriptingFieldAt<Vector3f>(hit, s_ControllerHit.moveDirection) = record.moveDirection;
    ScriptingFieldAt<float>(hit, s_ControllerHit.moveLength) = record.moveLength;
    // Written explicitly because no constructor sets it; the type given here must match the width
    // of the managed field.
    ScriptingFieldAt<int32_t>(hit, s_ControllerHit.push) = 0;
    return hit;
}
