/*
 * Answers the navigation calls of scripts by passing them to the scene's mesh, the layer table or
 * an agent. Mesh queries fetch the mesh on each call and have a fixed answer for a scene without
 * one. Path objects are turned into native path data by NavMeshPathArgument, which raises for a
 * null or released path before a query or agent sees it. Triangulation is gathered in native
 * arrays first and then copied into managed ones.
 */
#include "Bindings/Navigation/NavMeshAgentCalls.h"

#include <cstring>

#include "Bindings/Navigation/NavMeshPathCalls.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/NavMesh/Core/NavMeshQuery.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshSettings.h"

namespace
{
// The mask is taken over bit for bit, so -1 becomes 0xFFFFFFFF with every include bit set. The
// other filter fields keep their defaults.
QueryFilter MaskFilter(int mask)
{
    QueryFilter filter;
    filter.includeMask = static_cast<uint32_t>(mask);
    return filter;
}

// Null while there is no Mono manager; the triangulation calls test for it before making arrays.
const CommonScriptingClasses* CommonClasses()
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// Copies the values in one memcpy, so T must be laid out exactly like the managed element. A count
// of 0 still asks for an array but skips the copy, and a null array is passed on as null.
template<class T>
MonoArray* NewArray(ScriptingClassPtr elementClass, const T* values, size_t count)
{
    const ScriptingArrayPtr array = CreateScriptingArray(elementClass, static_cast<int>(count));
    if (array != nullptr && count != 0)
        std::memcpy(GetScriptingArrayElementAddress(array, 0, sizeof(T)), values, count * sizeof(T));
    return reinterpret_cast<MonoArray*>(array);
}

// The three outputs of one Triangulate call, which takes them as layers, indices, vertices. Layers
// and indices have the same type, so swapping them would still compile.
struct Triangulation
{
    dynamic_array<int32_t> layers{kMemDynamicArray};
    dynamic_array<int32_t> indices{kMemDynamicArray};
    dynamic_array<Vector3f> vertices{kMemDynamicArray};
};
}

bool NavMeshRaycast(const Vector3f& source, const Vector3f& target, NavMeshHit& hit, int passableMask)
{
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
    {
        // The hit is written on this path too, so the caller does not read what was in it before.
        hit = NavMeshHit::Empty();
        return false;
    }
    return mesh->Raycast(hit, source, target, MaskFilter(passableMask));
}

bool NavMeshCalculatePath(const Vector3f& source, const Vector3f& target, int passableMask, ScriptingObjectPtr path)
{
    // A released path is refused like a null one, with or without a mesh.
    NavMeshPathData& data = NavMeshPathArgument(path);
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
        return false;
    // A result of 0 or less counts as no path.
    return mesh->CalculatePolygonPath(data, source, target, MaskFilter(passableMask)) > 0;
}

bool NavMeshFindClosestEdge(const Vector3f& source, NavMeshHit& hit, int passableMask)
{
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
    {
        hit = NavMeshHit::Empty();
        return false;
    }
    return mesh->DistanceToEdge(hit, source, MaskFilter(passableMask));
}

bool NavMeshSamplePosition(const Vector3f& source, NavMeshHit& hit, float maxDistance, int allowedMask)
{
    const NavMesh* mesh = SceneNavMesh();
    if (mesh == nullptr)
    {
        hit = NavMeshHit::Empty();
        return false;
    }
    // The filter goes before the distance here, the reverse of this function's own parameters.
    return mesh->SamplePosition(hit, source, MaskFilter(allowedMask), maxDistance);
}

void SetNavMeshLayerCost(int layer, float cost)
{
    // Without a layer table the cost is dropped silently.
    if (NavMeshLayers* layers = GetNavMeshLayersPtr())
        layers->SetLayerCost(layer, cost);
}

float GetNavMeshLayerCost(int layer)
{
    const NavMeshLayers* layers = GetNavMeshLayersPtr();
    // Without a layer table the cost reads as 0.
    return layers != nullptr ? layers->GetLayerCost(layer) : 0.0f;
}

int NavMeshLayerFromName(std::string_view name)
{
    const NavMeshLayers* layers = GetNavMeshLayersPtr();
    // A string_view need not end in a null character, so the name is copied into a string that
    // lives until the call returns. Without a layer table the answer is -1.
    return layers != nullptr ? layers->GetNavMeshLayerFromName(std::string(name).c_str()) : -1;
}

void NavMeshTriangulateInternal(MonoArray*& vertices, MonoArray*& indices, MonoArray*& layers)
{
    const CommonScriptingClasses* classes = CommonClasses();
    // Without the class table no array can be made and the arguments stay as they were. A missing
    // mesh alone is different: the native arrays stay empty and three empty managed arrays result.
    if (classes == nullptr)
        return;
    Triangulation triangulation;
    if (const NavMesh* mesh = SceneNavMesh())
        mesh->Triangulate(triangulation.layers, triangulation.indices, triangulation.vertices);
    vertices = NewArray(classes->vector3, triangulation.vertices.data(), triangulation.vertices.size());
    indices = NewArray(classes->int32, triangulation.indices.data(), triangulation.indices.size());
    layers = NewArray(classes->int32, triangulation.layers.data(), triangulation.layers.size());
}

void NavMeshTriangulate(MonoArray*& vertices, MonoArray*& indices)
{
    const CommonScriptingClasses* classes = CommonClasses();
    const NavMesh* mesh = SceneNavMesh();
    // Here a missing mesh also returns early, unlike in NavMeshTriangulateInternal, and keeps the
    // caller's arrays.
    if (classes == nullptr || mesh == nullptr)
        return;
    Triangulation triangulation;
    // Triangulate fills the layers as well, so they are collected even though this call does not
    // return them.
    mesh->Triangulate(triangulation.layers, triangulation.indices, triangulation.vertices);
    vertices = NewArray(classes->vector3, triangulation.vertices.data(), triangulation.vertices.size());
    indices = NewArray(classes->int32, triangulation.indices.data(), triangulation.indices.size());
}

bool NavMeshAgentSetPath(NavMeshAgent& agent, ScriptingObjectPtr path)
{
    return agent.SetPath(NavMeshPathArgument(path));
}

void NavMeshAgentCopyPathTo(NavMeshAgent& agent, ScriptingObjectPtr path)
{
    agent.CopyPath(NavMeshPathArgument(path));
}

bool NavMeshAgentCalculatePath(NavMeshAgent& agent, const Vector3f& target, ScriptingObjectPtr path)
{
    // The agent's result is read as in NavMeshCalculatePath: only a value above 0 is success.
    return agent.CalculatePolygonPath(target, NavMeshPathArgument(path)) > 0;
}

void NavMeshAgentCurrentOffMeshLinkData(NavMeshAgent& agent, OffMeshLinkData& data)
{
    // Cleared before the agent is asked, so both positions are defined even if it writes neither.
    // The other fields are not cleared here.
    data.startPosition = Vector3f(0.0f, 0.0f, 0.0f);
    data.endPosition = Vector3f(0.0f, 0.0f, 0.0f);
    agent.GetCurrentOffMeshLinkData(data);
}

void NavMeshAgentNextOffMeshLinkData(NavMeshAgent& agent, OffMeshLinkData& data)
{
    // The same clearing as for the current link, so both calls start from the same state.
    data.startPosition = Vector3f(0.0f, 0.0f, 0.0f);
    data.endPosition = Vector3f(0.0f, 0.0f, 0.0f);
    agent.GetNextOffMeshLinkData(data);
}
