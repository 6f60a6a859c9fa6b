#pragma once

#include "Runtime/BaseClasses/ScriptingTypes.h"

struct Collision2DRecord;

// The managed Collision2D of a record as the game object receiving the message sees it: the
// partner's rigid body and collider, the normal and relative velocity pointing its way, and one
// ContactPoint2D per contact point.
ScriptingObjectPtr ConvertCollision2DToScripting(const Collision2DRecord& record);
