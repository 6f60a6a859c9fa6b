#include "Bindings/Graphics/Meshes/GeometryUtilityCalls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Bindings/Graphics/Renderers/RendererCalls.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshCombiner.h"
#include "Runtime/Filters/MeshFilter.h"
#include "Runtime/Filters/MeshRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/Files/LastPPtrLookup.h"
#include "Runtime/Shaders/Material.h"

namespace
{
constexpr size_t kFrustumPlaneCount = 6;
// The cache lines asked for of each component of a game object before batching reads it: what it
// reads of the renderer is spread over the whole of the renderer's object, which eight lines hold
// wherever it starts. More lines asked for more than the gathering reads, and left it slower.
constexpr size_t kPrefetchedComponentLines = 8;

// A game object with the filter and renderer scripts would find on it.
struct BatchSourceObjects
{
    Tamso::GameObject* gameObject = nullptr;
    MeshFilter* filter = nullptr;
    Renderer* renderer = nullptr;
};

// The game object's filter as a script finds it (its first component that is a filter) and, when
// it has one, its first renderer, both found in one walk over its components.
BatchSourceObjects FindBatchSourceObjects(Tamso::GameObject* gameObject)
{
    BatchSourceObjects objects;
    objects.gameObject = gameObject;
    if (gameObject == nullptr)
        return objects;
    const Tamso::GameObject::ComponentPair* filterEntry = nullptr;
    const Tamso::GameObject::ComponentPair* rendererEntry = nullptr;
    for (const Tamso::GameObject::ComponentPair& entry : gameObject->GetComponentContainer())
    {
        if (filterEntry == nullptr && Object::IsDerivedFromClassID(entry.classID, ClassID(MeshFilter)))
            filterEntry = &entry;
        if (rendererEntry == nullptr && Object::IsDerivedFromClassID(entry.classID, ClassID(Renderer)))
            rendererEntry = &entry;
        if (filterEntry != nullptr && rendererEntry != nullptr)
            break;
    }
    objects.filter = filterEntry != nullptr ? static_cast<MeshFilter*>(filterEntry->component.GetObject()) : nullptr;
    if (objects.filter == nullptr || rendererEntry == nullptr)
        return objects;
    // An entry whose component is gone or of another class is passed over, as the query does.
    Tamso::Component* const renderer = rendererEntry->component.GetObject();
    objects.renderer = renderer != nullptr && Object::IsDerivedFromClassID(renderer->GetClassID(), ClassID(Renderer))
                           ? static_cast<Renderer*>(renderer)
                           : static_cast<Renderer*>(gameObject->QueryComponentDerivedFrom(ClassID(Renderer)));
    return objects;
}

// Whether the identity times the matrix gives it back bit for bit. Each element of the product is
// the element itself plus products of 0 with the others, which are zeros: they leave a nonzero
// element as it is and make +0 of -0 (unless all of them are -0), and an infinite or NaN element
// anywhere in the column makes the sum NaN.
bool IsUnchangedByIdentity(const Matrix4x4f& matrix)
{
    // On the elements' bits: an all-ones exponent is infinite or NaN, and -0 is the sign bit alone.
    uint32_t bits[16];
    std::memcpy(bits, matrix.m_Data, sizeof(bits));
    uint32_t refused = 0;
    for (const uint32_t element : bits)
        refused |= static_cast<uint32_t>((element & 0x7f800000u) == 0x7f800000u) | static_cast<uint32_t>(element == 0x80000000u);
    return refused == 0;
}

// The material ID in the high word; the lightmap index, its sign bit flipped, in the low one, so
// that one signed comparison orders both.
int64_t BatchOrderKey(const ScriptingStaticBatchSource& source)
{
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(source.materialInstanceID)) << 32 |
                                (static_cast<uint32_t>(source.lightmapIndex) ^ 0x80000000u));
}

// The meshes and first materials of the game objects gathered together, which mostly share them.
struct BatchSourceLookups
{
    LastPPtrLookup<Mesh> meshes;
    LastPPtrLookup<Tamso::Material> materials;
};

// What the planning reads of the game object through its filter, the filter's mesh and renderer,
// with the rules that skip it tested in the planning's order; a batchable one's mesh record too.
ScriptingStaticBatchSource DescribeStaticBatchSource(const BatchSourceObjects& objects, BatchSourceLookups& lookups,
                                                     ScriptingBatchMeshInstance& record)
{
    ScriptingStaticBatchSource source = {};
    source.lightmapIndex = -1;
    source.state = StaticBatchSourceState::kSkipped;
    if (objects.gameObject == nullptr)
    {
        source.state = StaticBatchSourceState::kMissing;
        return source;
    }
    if (objects.filter == nullptr)
        return source;
    const Renderer* const renderer = objects.renderer;
    if (renderer != nullptr)
    {
        source.materialCount = renderer->GetMaterialCount();
        const Tamso::Material* const first =
            source.materialCount != 0 ? lookups.materials.Find(renderer->GetMaterial(0)) : nullptr;
        source.materialInstanceID = first != nullptr ? first->GetInstanceID() : 0;
        source.lightmapIndex = renderer->GetLightmapIndexInt();
    }
    const Mesh* const mesh = lookups.meshes.Find(objects.filter->GetSharedMesh());
    if (mesh == nullptr || !mesh->GetIsReadable() || renderer == nullptr || !renderer->GetEnabled() ||
        renderer->GetStaticBatchIndex() != 0)
        return source;
    const Transform* const transform = objects.gameObject->GetTransform();
    if (transform == nullptr)
        RaiseNullExceptionEmpty();
    source.vertexCount = static_cast<int32_t>(mesh->GetVertexCount());
    source.subMeshCount = static_cast<int32_t>(mesh->GetSubMeshCount());
    record.meshInstanceID = mesh->GetInstanceID();
    transform->GetLocalToWorldMatrix(record.transform);
    source.matrixUnchangedByIdentity = IsUnchangedByIdentity(record.transform);
    record.lightmapTilingOffset = renderer->GetLightmapST();
    source.state = StaticBatchSourceState::kBatchable;
    return source;
}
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

Mesh* CombineBatchVertices(const ScriptingArrayArg<ScriptingBatchMeshInstance>& meshes, const char* name)
{
    const CombineInstances combined = CombineInstancesFromBatchMeshes(meshes.span());
    Mesh& mesh = *static_cast<Mesh*>(Object::Produce(ClassID(Mesh), 0, kMemBaseObject, kCreateObjectDefault));
    mesh.Reset();
    mesh.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    CombineMeshVertices(combined.data(), combined.size(), name, mesh, true);
    mesh.SetName(name);
    return &mesh;
}

void CombineBatchIndices(const ScriptingArrayArg<ScriptingBatchSubMeshInstance>& subMeshes,
                         const ScriptingObjectArg<Mesh>& combinedMesh)
{
    Mesh* const mesh = combinedMesh;
    if (mesh == nullptr)
        RaiseArgumentException("The combined mesh is null");
    const CombineInstances combined = CombineInstancesFromBatchSubMeshes(subMeshes.span());
    CombineMeshIndices(combined.data(), combined.size(), *mesh, false, true);
    mesh->SetIsReadable(false);
    mesh->SetKeepIndices(true);
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

bool GatherStaticBatchSources(const ScriptingObjectArrayArg<Tamso::GameObject>& gameObjects, int first, int count,
                              const ScriptingArrayArg<ScriptingStaticBatchSource>& sources,
                              const ScriptingArrayArg<ScriptingBatchMeshInstance>& meshes)
{
    const size_t size = std::min({gameObjects.size(), sources.size(), meshes.size()});
    if (first < 0 || count < 0 || static_cast<size_t>(first) > size || static_cast<size_t>(count) > size - first)
        RaiseArgumentException("The range %d to %d is outside the game objects or their records", first, first + count);
    // A run of game objects at a time, each step over the whole run: the reads of one game object
    // wait on memory the engine scattered, and those of the run's others proceed meanwhile. The
    // memory is asked for first, a level of the game object's references for the whole run at a
    // time, so that the reads find it on its way.
    constexpr size_t kRun = 32;
    const size_t end = static_cast<size_t>(first) + static_cast<size_t>(count);
    BatchSourceLookups lookups;
    bool inOrder = true;
    int64_t previousKey = std::numeric_limits<int64_t>::min();
    for (size_t runStart = static_cast<size_t>(first); runStart < end; runStart += kRun)
    {
        const size_t runLength = std::min(kRun, end - runStart);
        Tamso::GameObject* found[kRun];
        for (size_t j = 0; j < runLength; ++j)
        {
            found[j] = gameObjects[runStart + j];
            if (found[j] != nullptr)
                found[j]->PrefetchComponentList();
        }
        for (size_t j = 0; j < runLength; ++j)
        {
            if (found[j] != nullptr)
                found[j]->PrefetchComponentEntries();
        }
        for (size_t j = 0; j < runLength; ++j)
        {
            if (found[j] != nullptr)
                found[j]->PrefetchComponents(kPrefetchedComponentLines);
        }
        BatchSourceObjects objects[kRun];
        for (size_t j = 0; j < runLength; ++j)
            objects[j] = FindBatchSourceObjects(found[j]);
        for (size_t j = 0; j < runLength; ++j)
        {
            const ScriptingStaticBatchSource source = DescribeStaticBatchSource(objects[j], lookups, meshes[runStart + j]);
            sources[runStart + j] = source;
            const int64_t key = BatchOrderKey(source);
            inOrder = inOrder && source.state != StaticBatchSourceState::kMissing && previousKey <= key;
            previousKey = key;
        }
    }
    return inOrder;
}

void SetUpStaticBatchRenderers(const ScriptingArrayArg<ScriptingBatchSubMeshInstance>& subMeshes,
                               const ScriptingObjectArrayArg<Tamso::GameObject>& gameObjects,
                               const ScriptingObjectArg<Mesh>& combinedMesh,
                               const ScriptingObjectArg<Transform>& staticBatchRootTransform)
{
    if (subMeshes.size() != gameObjects.size())
        RaiseArgumentException("%zu submesh records for %zu game objects", subMeshes.size(), gameObjects.size());
    // A mesh gone already is given by its instance ID, as a script would give it.
    Mesh* const combined = combinedMesh;
    const PPtr<Mesh> combinedID(combinedMesh.GetInstanceID());
    const PPtr<Transform> root(staticBatchRootTransform.GetInstanceID());
    for (size_t i = 0; i < subMeshes.size(); ++i)
    {
        // Each step may run scripts (a renderer that leaves the scene tells its game object), so
        // every game object is looked at only when its turn comes.
        // Setting the filter's mesh runs no script, so the renderer found with the filter is still
        // the one after it. The first renderer, when a mesh renderer, is the first mesh renderer,
        // which the filter gives the mesh.
        const BatchSourceObjects objects = FindBatchSourceObjects(gameObjects[i]);
        if (objects.filter == nullptr)
            RaiseNullExceptionEmpty();
        Renderer* const renderer = objects.renderer;
        if (combined != nullptr && renderer != nullptr && renderer->GetClassID() == ClassID(MeshRenderer))
            objects.filter->SetSharedMeshObject(combined, static_cast<MeshRenderer*>(renderer));
        else
            objects.filter->SetSharedMesh(combinedID);
        if (renderer == nullptr)
            RaiseNullExceptionEmpty();
        SetRendererSubsetIndex(*renderer, subMeshes[i].subMeshIndex, static_cast<int>(i));
        renderer->SetStaticBatchRoot(root);
        renderer->SetEnabled(false);
        renderer->SetEnabled(true);
    }
}
