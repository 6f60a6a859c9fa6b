#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

class CharacterController;
struct ControllerHitRecord;
struct ContactRecord;

// The managed Collision a script method receives for a contact report, seen from the side the
// record is being sent to: the other side's body and first collider, the other body's velocity
// minus the receiver's, and one ContactPoint per reported point with the receiver's collider as
// thisCollider. Built without running a constructor; null when the engine assembly lacks the
// classes.
ScriptingObjectPtr ConvertCollisionToScripting(const ContactRecord& record);

// The managed ControllerColliderHit of one hit: the controller's and the collider's wrappers, the
// point, normal, move direction and length, and push 0. Built without running a constructor; null
// when the engine assembly lacks the class.
ScriptingObjectPtr ConvertControllerHitToScripting(CharacterController& controller, const ControllerHitRecord& record);
