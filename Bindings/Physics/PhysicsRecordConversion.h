#pragma once

#include <cstdint>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/Embedding/ScriptingHandles.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"

// The managed physics records as the runtime lays them out (sequential, in field order), so that
// native code writes them in place. A reference field holds a managed wrapper, never a native
// pointer; it is stored through the collector's write barrier. On the 32-bit device the hit is 44
// bytes and the contact 32; the 64-bit references make them 48 and 40 here.

struct ScriptingRaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceID;
    float distance;
    Vector2f uv;
    ScriptingObjectPtr collider;
};
static_assert(sizeof(ScriptingRaycastHit) == 48, "the managed RaycastHit's layout");

// A wheel's ground contact: 72 bytes with the 64-bit reference (64 on the 32-bit device).
struct ScriptingWheelHit
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force;
    float forwardSlip;
    float sidewaysSlip;
    ScriptingObjectPtr collider;
};
static_assert(sizeof(ScriptingWheelHit) == 72, "the managed WheelHit's layout");

struct ScriptingContactPoint
{
    Vector3f point;
    Vector3f normal;
    ScriptingObjectPtr thisCollider;
    ScriptingObjectPtr otherCollider;
};
static_assert(sizeof(ScriptingContactPoint) == 40, "the managed ContactPoint's layout");

