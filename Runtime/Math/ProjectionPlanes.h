#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"

// The six frustum planes of a view-projection or projection matrix M with rows r0..r3:
// left r3 + r0, right r3 - r0, bottom r3 + r1, top r3 - r1, near r3 + r2, far r3 - r2, each
// divided by the length of its normal, so normals are unit and point into the frustum.
void ExtractProjectionPlanes(const Matrix4x4f& m, Plane outPlanes[6]);
