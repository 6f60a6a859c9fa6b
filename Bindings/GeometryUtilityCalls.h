#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Mono/ScriptingBindings.h"

// The bodies of the geometry-utility internal calls.

// The six normalized planes (left, right, bottom, top, near, far) of the matrix into elements
// 0 to 5; an array of fewer than six raises ArgumentException and is left as it was.
void ExtractPlanesForScripts(const ScriptingArrayArg<Plane>& planes, const Matrix4x4f& matrix);
// Whether the box lies inside or across every plane tested: all six of six, else the first 32.
bool TestPlanesAABBForScripts(const ScriptingArrayArg<Plane>& planes, const AABB& bounds);
