/*
 * Gives managed path objects their native data and answers what scripts ask of them. Construction
 * stores a new record in the object's handle field, destruction releases it, and the other path
 * calls fetch it through one lookup and test it for null first. Corners are not kept with a path:
 * each request computes them again over the mesh that the settings hold at that moment.
 */
#include "Bindings/Navigation/NavMeshPathCalls.h"

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mono/Marshalling/ScriptRecordOwner.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingObjects.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshSettings.h"

namespace
{
constexpr int kOffMeshLinkClassID = 191;

// The handle field of a managed path; null for a null path or a released one.
NavMeshPathData* PathData(ScriptingObjectPtr path)
{
    return ScriptingObjectRecord<NavMeshPathData>(path);
}

typedef LabelledScriptRecord<NavMeshPathData, kMemNewDelete> ScriptPathRecord;
}

void ConstructNavMeshPath(ScriptingObjectPtr path)
{
    ScriptPathRecord::Give(path, TAMSO_NEW_OWNED(NavMeshPathData, kMemNewDelete)());
}

void DestroyNavMeshPath(ScriptingObjectPtr path)
{
    ScriptPathRecord::Release(path);
}

std::vector<Vector3f> CalculateNavMeshPathCorners(ScriptingObjectPtr path)
{
    const NavMeshPathData* data = PathData(path);
    const NavMesh* mesh = SceneNavMesh();
    if (data == nullptr || mesh == nullptr || data->polygonCount == 0)
        return {};
    // Room is made for two corners more than the path has polygons, so 3 polygons give space for
    // 5. That size is passed as the capacity, and the returned count then cuts the vector down to
    // the corners in use.
    std::vector<Vector3f> corners(static_cast<size_t>(data->polygonCount) + 2);
    corners.resize(static_cast<size_t>(mesh->CalculatePathCorners(corners.data(), static_cast<int>(corners.size()), *data)));
    return corners;
}

void ClearNavMeshPathCorners(ScriptingObjectPtr path)
{
    // Only the count is reset: later corner requests stop at their zero test, while the status
    // keeps its value.
    if (NavMeshPathData* data = PathData(path))
        data->polygonCount = 0;
}

NavMeshPathStatus GetNavMeshPathStatus(ScriptingObjectPtr path)
{
    const NavMeshPathData* data = PathData(path);
    return data != nullptr ? data->status : kPathInvalid;
}

NavMeshPathData& NavMeshPathArgument(ScriptingObjectPtr path)
{
    NavMeshPathData* data = PathData(path);
    if (data == nullptr)
        RaiseNullException("(null)");
    return *data;
}

ScriptingObjectPtr OffMeshLinkOfInstanceID(int instanceID)
{
    Object* object = PPtr<Object>(instanceID);
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), kOffMeshLinkClassID))
        return nullptr;
    return GetOrCreateScriptingWrapper(object);
}

const NavMesh* SceneNavMesh()
{
    const NavMeshSettings* settings = GetNavMeshSettingsPtr();
    return settings != nullptr ? static_cast<const NavMesh*>(settings->GetNavMesh()) : nullptr;
}
