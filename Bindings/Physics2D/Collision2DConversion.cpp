/*
 * Turns a native 2D contact record into the managed Collision2D that one of the two game objects
 * receives. Class handles and field offsets are resolved first, because the later writes go
 * through them. The record's A and B sides are then sorted into receiver and partner, the contact
 * array is filled, and the collision object is created and written field by field at the cached
 * offsets. The cache is shared by the whole file and is replaced only by a complete set of
 * lookups.
 */
#include "Bindings/Physics2D/Collision2DConversion.h"

#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// The managed ContactPoint2D as the runtime lays it out: 24 bytes on the 32-bit device, 32 here.
struct ScriptingContactPoint2D
{
    Vector2f point;
    Vector2f normal;
    // The partner's wrapper; otherCollider below is the receiver's own collider, so "other" is
    // meant from the partner's side.
    ScriptingObjectPtr collider;
    ScriptingObjectPtr otherCollider;
};
// Two 8-byte vectors and two 8-byte references make 32. Array elements are addressed with this
// size, so a mismatch would shift every element after the first.
static_assert(sizeof(ScriptingContactPoint2D) == 32, "the managed ContactPoint2D's layout");

// The classes and Collision2D's field offsets, looked up again only when the engine assembly was
// loaded anew.
struct Collision2DClasses
{
    // Also serves as the cache key: a different class handle means the offsets below are stale.
    ScriptingClassPtr collision = nullptr;
    ScriptingClassPtr contactPoint = nullptr;
    // Offsets start at -1, and a negative value counts as a field that was not found.
    int rigidbody = -1;
    int collider = -1;
    int contacts = -1;
    int relativeVelocity = -1;
};

Collision2DClasses s_Classes2D;

bool LookUpClasses2D()
{
    const ScriptingClassPtr collision = FindScriptingBindingClass("TamsoEngine", "Collision2D");
    // Must come before the comparison: with the cache still empty, null would equal null and pass
    // for a successful lookup.
    if (collision == nullptr)
        return false;
    if (collision == s_Classes2D.collision)
        return true;
    // Gathered in a local first. If a later lookup fails, the cache keeps its old key, so the next
    // call tries again instead of accepting half-filled offsets.
    Collision2DClasses classes;
    classes.collision = collision;
    classes.contactPoint = FindScriptingBindingClass("TamsoEngine", "ContactPoint2D");
    classes.rigidbody = GetScriptingFieldOffset(collision, "m_Rigidbody");
    classes.collider = GetScriptingFieldOffset(collision, "m_Collider");
    classes.contacts = GetScriptingFieldOffset(collision, "m_Contacts");
    classes.relativeVelocity = GetScriptingFieldOffset(collision, "m_RelativeVelocity");
    if (classes.contactPoint == nullptr || classes.rigidbody < 0 || classes.collider < 0 || classes.contacts < 0 ||
        classes.relativeVelocity < 0)
        return false;
    s_Classes2D = classes;
    return true;
}
}

ScriptingObjectPtr ConvertCollision2DToScripting(const Collision2DRecord& record)
{
    if (!LookUpClasses2D())
        return nullptr;
    // Swapped: the message goes to collider A's game object, whose partner is B.
    const bool receiverIsA = record.swapped != 0;
    // With swapped set, A receives and B is the partner; a record normal of (0, 1) then becomes
    // (0, -1), and a relative velocity of (3, 0) becomes (-3, 0). With swapped at 0, B receives
    // and both vectors keep their sign.
    Rigidbody2D* const partnerBody = receiverIsA ? record.rigidbodyB : record.rigidbodyA;
    Collider2D* const partner = receiverIsA ? record.colliderB : record.colliderA;
    Collider2D* const receiver = receiverIsA ? record.colliderA : record.colliderB;
    const float sign = receiverIsA ? -1.0f : 1.0f;
    const Vector2f normal = record.normal * sign;

    // Both wrappers are fetched once, as the contact points share them and the collision's
    // collider field reuses the partner's.
    const ScriptingObjectPtr partnerWrapper = GetOrCreateScriptingWrapper(partner);
    const ScriptingObjectPtr receiverWrapper = GetOrCreateScriptingWrapper(receiver);
    const ScriptingArrayPtr contacts = CreateScriptingArray(s_Classes2D.contactPoint, record.pointCount);
    for (int i = 0; i < record.pointCount; ++i)
    {
        ScriptingContactPoint2D& point = GetScriptingArrayElements<ScriptingContactPoint2D>(contacts)[i];
        point.point = record.points[i];
        point.normal = normal;
        StoreScriptingReference(point.collider, partnerWrapper);
        StoreScriptingReference(point.otherCollider, receiverWrapper);
    }

    const ScriptingObjectPtr collision = ScriptingObjectNew(s_Classes2D.collision);
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(collision, s_Classes2D.rigidbody),
                            GetOrCreateScriptingWrapper(partnerBody));
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(collision, s_Classes2D.collider),
                            partnerWrapper);
    // The field takes an object reference, and a managed array is an object, hence the cast.
    StoreScriptingReference(ScriptingFieldAt<ScriptingObjectPtr>(collision, s_Classes2D.contacts),
                            reinterpret_cast<ScriptingObjectPtr>(contacts));
    // A plain value without references, so it is assigned directly rather than through the write
    // barrier.
    ScriptingFieldAt<Vector2f>(collision, s_Classes2D.relativeVelocity) = record.relativeVelocity * sign;
    return collision;
}
