/*
 * Draws the details of one terrain as cached patch meshes, one map of patches per render mode.
 * Render is the entry point: it refreshes the prototypes, lets CullPatches build and test the
 * patches around the camera, hands the visible ones to the renderer through AddPatchRenderers, and
 * finally erases those this pass did not touch. The link between these steps is m_RenderCount,
 * which GetOrCreatePatch stamps on each patch it returns. Patches live in terrain space and are
 * shifted by m_Position only for the frustum test and for drawing. The pool functions supply
 * memory for patch nodes.
 */
#include "Runtime/Terrain/DetailRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/IntermediateRenderer.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/ProjectionPlanes.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The hide flags of the materials the details make for themselves.
constexpr HideFlags kDetailMaterialHideFlags = kHideFlagHideAndDontSave;
constexpr int kDetailPoolBubbleSize = 32768;
// Set once as _Cutoff on each material the constructor creates.
constexpr float kDetailCutoff = 0.375f;

// Indexed by DetailRenderMode, so the order has to follow that enum. CullPatches also relies on
// the billboard entry being first.
const char* const kDetailShaderNames[kDetailRenderModeCount] = {
    "Hidden/TerrainEngine/Details/BillboardWavingDoublePass", "Hidden/TerrainEngine/Details/Vertexlit",
    "Hidden/TerrainEngine/Details/WavingDoublePass"};

// Owned by the engine's list of pools, which destroys it at clean-up; forgotten then.
MemoryPool* s_DetailPatchPool = nullptr;

// Only drops the pointer and frees nothing. Without it, the next allocation after a clean-up would
// use a destroyed pool.
void ForgetDetailPatchPool()
{
    s_DetailPatchPool = nullptr;
}

const RegisterInitCleanupCallbacks s_DetailPatchPoolCallbacks(nullptr, &ForgetDetailPatchPool, 0);

// The detail shaders' property names.
struct DetailProperties
{
    FastPropertyName cutoff, mainTex, maxDistanceSqr, cameraPosition, waveAndDistance, wavingTint, cameraRight, cameraUp;

    DetailProperties()
    {
        cutoff.Init("_Cutoff");
        mainTex.Init("_MainTex");
        maxDistanceSqr.Init("_maxDistanceSqr");
        cameraPosition.Init("_CameraPosition");
        waveAndDistance.Init("_WaveAndDistance");
        wavingTint.Init("_WavingTint");
        cameraRight.Init("_CameraRight");
        cameraUp.Init("_CameraUp");
    }
};

// The names are looked up on the first call rather than at program start, and shared by all
// renderers afterwards.
const DetailProperties& GetDetailProperties()
{
    static const DetailProperties s_Properties;
    return s_Properties;
}

// A vector of almost no length gives zero instead of a division by nearly nothing.
Vector3f NormalizeDetailDirection(const Vector3f& direction)
{
    const float length = Magnitude(direction);
    return length > 0.00001f ? direction / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// A patch coordinate as an int: far cameras and endless distances stay where the sums of the
// range cannot overflow, and clamp to the grid's border like any position past it.
constexpr float kFarthestDetailPatch = 1.0e9f;

int ToDetailPatch(float value)
{
    // Only NaN differs from itself. It can come from 0 / 0, as with a terrain of no size, and
    // converting it to int would be undefined.
    if (!(value == value))
        return 0;
    return int(std::clamp(value, -kFarthestDetailPatch, kFarthestDetailPatch));
}

// Rounds down, for the patch border nearest to the camera.
int FloorDetailPatch(float value)
{
    // A cast truncates toward zero, which is wrong below it: -0.25 would become 0. Subtracting
    // nearly 1 first gives about -1.25, which truncates to -1.
    return ToDetailPatch(value < 0.0f ? value - 0.99999994f : value);
}

int ClampDetailPatch(int value, int last)
{
    return value < 0 ? 0 : value > last ? last : value;
}
}

// Creates the pool on first use. The node size counts only on that call, so every caller has to
// pass the same one.
MemoryPool& GetDetailPatchPool(int nodeSize)
{
    if (s_DetailPatchPool == nullptr)
    {
        s_DetailPatchPool =
            TAMSO_NEW(MemoryPool, kMemPoolAlloc)(false, "mempoolalloc", nodeSize, kDetailPoolBubbleSize, kMemPoolAlloc);
        RegisterMemoryPool(s_DetailPatchPool);
    }
    return *s_DetailPatchPool;
}

// Single nodes come from the pool and larger blocks from the heap. FreeDetailPatchNodes decides by
// count as well, so memory must be freed with the count it was allocated with.
void* AllocateDetailPatchNodes(size_t nodeSize, size_t count)
{
    if (count == 1)
        return GetDetailPatchPool(int(nodeSize)).Allocate();
    return TAMSO_MALLOC(kMemPoolAlloc, nodeSize * count);
}

void FreeDetailPatchNodes(void* nodes, size_t nodeSize, size_t count)
{
    if (count == 1)
        GetDetailPatchPool(int(nodeSize)).Deallocate(nodes);
    else
        TAMSO_FREE(kMemPoolAlloc, nodes);
}

// Makes one material per mode. A mode without its own shader falls back to Diffuse, and if that is
// missing too its material stays null, which the other methods check for. The lightmap index is
// narrowed to a byte, so -1 is stored as 255.
DetailRenderer::DetailRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_TerrainData(terrainData), m_LightmapIndex(uint8_t(lightmapIndex)), m_Position(position)
{
    const ScriptMapper* const mapper = GetScriptMapperPtr();
    const auto find = [mapper](const char* name) { return mapper != nullptr ? mapper->FindShader(name) : nullptr; };
    bool missing = false;
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        Shader* shader = find(kDetailShaderNames[mode]);
        if (shader == nullptr)
        {
            shader = find("Diffuse");
            missing = true;
        }
        if (shader == nullptr)
            continue;
        m_Materials[mode].reset(Tamso::Material::CreateMaterial(*shader, kDetailMaterialHideFlags));
        m_Materials[mode]->SetFloat(GetDetailProperties().cutoff.index, kDetailCutoff);
    }
    // Reported after the loop, so several missing shaders give one message.
    if (missing)
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
                    "in Graphics settings.");
}

DetailRenderer::~DetailRenderer()
{
    ReloadAllDetails();
    for (DeferredOwnedObject<Tamso::Material>& material : m_Materials)
        material.reset();
}

void DetailRenderer::Erase(PatchMap& patches, PatchMap::iterator entry)
{
    patches.erase(entry);
}

// Drops every cached patch in all modes; the next Render builds again what it needs.
void DetailRenderer::ReloadAllDetails()
{
    for (PatchMap& patches : m_PatchMeshes)
        while (!patches.empty())
            Erase(patches, patches.begin());
}

// Drops only the patches whose data changed and leaves the others cached. The dirty flags are read
// but not cleared here.
void DetailRenderer::ReloadDirtyDetails()
{
    TerrainData* const terrainData = m_TerrainData;
    if (terrainData == nullptr)
        return;
    const DetailDatabase& database = terrainData->GetDetailDatabase();
    const int patchCount = database.GetPatchCount();
    for (PatchMap& patches : m_PatchMeshes)
        for (auto entry = patches.begin(); entry != patches.end();)
        {
            // Taken before the erase, which makes the iterator of the erased entry unusable.
            const auto next = std::next(entry);
            // A patch of a grid the database no longer has goes too.
            const DetailPatchRender& patch = entry->second;
            if (patch.patchX >= patchCount || patch.patchZ >= patchCount ||
                database.IsPatchDirty(patch.patchX, patch.patchZ))
                Erase(patches, entry);
            entry = next;
        }
}

// The terrain data must be present, which Render has checked. Density and terrain size matter only
// when the patch is built: a cached patch comes back as it is until it is erased.
DetailPatchRender& DetailRenderer::GetOrCreatePatch(int x, int z, DetailRenderMode mode, float density)
{
    TerrainData* const terrainData = m_TerrainData;
    DetailDatabase& database = terrainData->GetDetailDatabase();
    // The key numbers the grid row by row: with 16 patches a side, x = 3 and z = 2 give 35.
    // Indexing the map adds an entry if there is none, and inited tells the new ones apart.
    DetailPatchRender& entry = m_PatchMeshes[mode][x + z * database.GetPatchCount()];
    if (!entry.inited)
    {
        entry.mesh = database.BuildPatchMesh(x, z, m_TerrainSize, mode, density);
        // A patch that yields no mesh is remembered as well, so it is not built again on each
        // pass.
        entry.isMeshNull = entry.mesh == nullptr;
        if (!entry.isMeshNull)
            ++m_BuiltMeshCount;
        entry.patchX = x;
        entry.patchZ = z;
        entry.inited = true;
    }
    // Stamped for old and new patches alike; a patch left with an older stamp is erased at the end
    // of Render.
    entry.lastUsed = m_RenderCount;
    return entry;
}

void DetailRenderer::Render(Camera& camera, float detailDistance, int layer, float density)
{
    const float clampedDensity = density < 0.0f ? 0.0f : density > 1.0f ? 1.0f : density;
    TerrainData* const terrainData = m_TerrainData;
    if (terrainData == nullptr)
        return;
    DetailDatabase& database = terrainData->GetDetailDatabase();
    // Without a time manager the wave stands still.
    const TimeManager* const time = GetTimeManagerPtr();
    // Wind time advances only while the game world plays. A delta of 0.02 s at strength 0.5 adds
    // 0.0005.
    if (IsGameWorldPlaying() && time != nullptr)
        m_WindTime += time->GetDeltaTime() * database.GetWavingGrassStrength() * 0.05f;
    // Raised before culling, so that the patches touched in this pass carry the new count and the
    // others compare as older.
    ++m_RenderCount;
    m_TerrainSize = terrainData->GetHeightmap().GetSize();
    if (database.GetPatchCount() == 0)
        return;

    // Must come before the materials and the patches: a refresh may create or replace the atlas,
    // and it rewrites the prototype uvs from which patch meshes are built.
    database.RefreshPrototypesIfDirty();
    const int mainTex = GetDetailProperties().mainTex.index;
    for (const DeferredOwnedObject<Tamso::Material>& material : m_Materials)
        if (material != nullptr && material->HasProperty(mainTex))
            material->SetTexture(mainTex, database.GetAtlasTexture());

    // Relative to the terrain, like the patch bounds it is compared with.
    const Vector3f cameraPosition = camera.GetPosition() - m_Position;
    CullPatches(database, cameraPosition, detailDistance, clampedDensity, camera);
    AddPatchRenderers(database, camera, cameraPosition, detailDistance, layer);

    for (PatchMap& patches : m_PatchMeshes)
        for (auto entry = patches.begin(); entry != patches.end();)
        {
            const auto next = std::next(entry);
            // Patches out of range, patches now empty and billboards no longer supported were not
            // stamped in this pass, and go here.
            if (entry->second.lastUsed < m_RenderCount)
                Erase(patches, entry);
            entry = next;
        }
}

void DetailRenderer::CullPatches(DetailDatabase& database, const Vector3f& cameraPosition, float detailDistance,
                                 float density, const Camera& camera)
{
    const int pc = database.GetPatchCount();
    // Adding 0.5 before rounding down picks the patch border nearest to the camera. With 16
    // patches over 512 units, x = 100 gives 3.125 + 0.5, so border 3.
    const int cx = FloorDetailPatch(cameraPosition.x * float(pc) / m_TerrainSize.x + 0.5f);
    const int cz = FloorDetailPatch(cameraPosition.z * float(pc) / m_TerrainSize.z + 0.5f);
    // The extra patch makes up for the rounding of the centre. In the same grid a distance of 80
    // gives ceil(2.5) + 1 = 4, so columns -1 to 7 are wanted and 0 to 7 remain after clamping.
    const int rx = ToDetailPatch(std::ceil(float(pc) * detailDistance / m_TerrainSize.x) + 1.0f);
    const int rz = ToDetailPatch(std::ceil(float(pc) * detailDistance / m_TerrainSize.z) + 1.0f);
    const int minX = ClampDetailPatch(cx - rx, pc - 1);
    const int maxX = ClampDetailPatch(cx + rx, pc - 1);
    const int minZ = ClampDetailPatch(cz - rz, pc - 1);
    const int maxZ = ClampDetailPatch(cz + rz, pc - 1);

    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);
    const float maxDistanceSqr = detailDistance * detailDistance;
    // Without a supported billboard shader the loop below starts at mode 1, and no billboard
    // meshes are built at all.
    const Shader* const billboardShader = m_Materials[kDetailModeBillboard] != nullptr
                                              ? m_Materials[kDetailModeBillboard]->GetShader()
                                              : nullptr;
    const bool billboardSupported = billboardShader != nullptr && billboardShader->IsSupported();

    for (int z = minZ; z <= maxZ; ++z)
        for (int x = minX; x <= maxX; ++x)
        {
            // Skipped before GetOrCreatePatch, so empty patches take up no cache entries.
            if (database.IsPatchEmpty(x, z))
                continue;
            for (int mode = billboardSupported ? 0 : 1; mode < kDetailRenderModeCount; ++mode)
            {
                DetailPatchRender& entry = GetOrCreatePatch(x, z, DetailRenderMode(mode), density);
                if (entry.isMeshNull)
                {
                    entry.visible = false;
                    continue;
                }
                const AABB& box = entry.mesh->GetBounds();
                // Compares squares to avoid a root: a distance of 80 is tested as 6400. The
                // distance is measured to the nearest point of the box, so a patch that reaches
                // into range counts as near.
                if (SqrDistancePointAABB(cameraPosition, box) > maxDistanceSqr)
                    entry.visible = false;
                else
                {
                    // The planes come from the world-to-clip matrix, so the box has to be moved
                    // from terrain space to world space first.
                    entry.visible = IntersectAABBFrustum(AABB(box.GetCenter() + m_Position, box.GetExtent()), planes);
                }
            }
        }
}

void DetailRenderer::AddPatchRenderers(const DetailDatabase& database, Camera& camera, const Vector3f& cameraPosition,
                                       float detailDistance, int layer)
{
    const Transform& transform = *camera.GetGameObject()->GetTransform();
    // World up is taken into camera space, stripped of its depth part and turned back, which
    // leaves the up direction within the view plane. Looking straight down leaves nothing, and
    // both up and right then become zero vectors.
    Vector3f up = transform.InverseTransformDirection(Vector3f(0.0f, 1.0f, 0.0f));
    up.z = 0.0f;
    up = NormalizeDetailDirection(transform.TransformDirection(up));
    const Vector3f back = transform.TransformDirection(Vector3f(0.0f, 0.0f, -1.0f));
    // For an unrotated camera, back (0, 0, -1) crossed with up (0, 1, 0) gives right (1, 0, 0).
    const Vector3f right = NormalizeDetailDirection(Cross(back, up));

    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    const DetailProperties& names = GetDetailProperties();
    const float maxDistanceSqr = detailDistance * detailDistance;
    for (int mode = 0; mode < kDetailRenderModeCount; ++mode)
    {
        // Built per mode because the wave vector differs between modes; the other values are the
        // same for all three.
        MaterialPropertyBlock block;
        block.AddFloat(names.maxDistanceSqr.index, maxDistanceSqr);
        // The fourth component carries the inverse of the squared distance, 1 / 6400 for a
        // distance of 80.
        const float camera4[4] = {cameraPosition.x, cameraPosition.y, cameraPosition.z, 1.0f / maxDistanceSqr};
        block.AddVector(names.cameraPosition.index, camera4);
        // The third component is the wave amount, zero for lit meshes whatever the database says;
        // in the other modes an amount of 0.5 gives 3.
        const float wave[4] = {m_WindTime, database.GetWavingGrassSpeed() * 0.4f,
                               mode == kDetailModeLitMesh ? 0.0f : database.GetWavingGrassAmount() * 6.0f,
                               maxDistanceSqr};
        block.AddVector(names.waveAndDistance.index, wave);
        block.AddColor(names.wavingTint.index, database.GetWavingGrassTint());
        const float right4[4] = {right.x, right.y, right.z, 0.0f};
        block.AddVector(names.cameraRight.index, right4);
        const float up4[4] = {up.x, up.y, up.z, 0.0f};
        block.AddVector(names.cameraUp.index, up4);

        const Tamso::Material* const material = m_Materials[mode].get();
        // A mode whose material could not be created passes ID 0.
        const int materialID = material != nullptr ? material->GetInstanceID() : 0;
        for (const auto& [key, entry] : m_PatchMeshes[mode])
        {
            if (!entry.visible)
                continue;
            // The matrix holds only the terrain's position, because the patch vertices are already
            // placed within the terrain.
            MeshIntermediateRenderer* const renderer =
                AddMeshIntermediateRenderer(matrix, entry.mesh.get(), materialID, layer, false, true, 0, &camera);
            renderer->SetPropertyBlock(block);
            renderer->SetLightmapIndexInt(m_LightmapIndex);
        }
    }
}
