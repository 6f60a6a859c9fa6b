#pragma once

#include "Runtime/Mono/ScriptingHandles.h"

struct ContactRecord;

// The managed Collision a script method receives for a contact report, seen from the side the
// record is being sent to: the other side's body and first collider, the other body's velocity
// minus the receiver's, and one ContactPoint per reported point with the receiver's collider as
// thisCollider. Built without running a constructor; null when the engine assembly lacks the
// classes.
ScriptingObjectPtr ConvertCollisionToScripting(const ContactRecord& record);

// The script components' conversion hook: set while the physics classes are initialized.
void InstallCollisionConversion();
void RemoveCollisionConversion();
