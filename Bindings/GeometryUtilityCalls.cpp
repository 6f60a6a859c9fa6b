#include "Bindings/GeometryUtilityCalls.h"

#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Mono/ScriptingExceptions.h"

namespace
{
constexpr size_t kFrustumPlaneCount = 6;
}

void ExtractPlanesForScripts(const ScriptingArrayArg<Plane>& planes, const Matrix4x4f& matrix)
{
    if (planes.size() < kFrustumPlaneCount)
        RaiseArgumentException("Planes array must have 6 elements");
    ExtractProjectionPlanes(matrix, planes.data());
}

bool TestPlanesAABBForScripts(const ScriptingArrayArg<Plane>& planes, const AABB& bounds)
{
    return TestPlanesAABB(planes.data(), static_cast<int>(planes.size()), bounds);
}
