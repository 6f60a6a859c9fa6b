#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Random.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/DeferredOwnedObject.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Terrain/TerrainSerialize.h"
#include "Runtime/Terrain/TreeDatabase.h"

class Mesh;
class TerrainData;
class Texture2D;
namespace Tamso
{
class GameObject;
}

// How the instances of a detail prototype are drawn; the index of the renderer's material.
enum DetailRenderMode
{
    kDetailModeBillboard = 0,   // camera-facing grass quads
    kDetailModeLitMesh = 1,     // lit meshes
    kDetailModeWavingMesh = 2,  // waving grass meshes
    kDetailRenderModeCount = 3
};

// One square patch of the detail grid: its bounds, the detail layers it holds and, per layer,
// the object count of each of its samples.
struct DetailPatch
{
    AABB bounds = AABB(Vector3f::zero, Vector3f::zero);
    // The counts changed since the renderers last dropped this patch's meshes; not stored.
    bool dirty = false;
    // The prototype of each layer slot.
    TerrainVector<uint8_t> layerIndices;
    // S x S counts a slot: slot k, row z, column x at k * S * S + z * S + x.
    TerrainVector<uint8_t> numberOfObjects;

    static const char* GetTypeString() { return "DetailPatch"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(bounds, "bounds");
        TransferTerrainArray(transfer, layerIndices, "layerIndices", kNoTransferFlags, true);
        TransferTerrainArray(transfer, numberOfObjects, "numberOfObjects", kNoTransferFlags, true);
    }
};

template<>
struct SerializeTraits<DetailPatch> : TerrainRecordSerializeTraits<DetailPatch, 32, false> {};

// One kind of grass or small mesh: its source, its size range, its colours and how it is drawn.
struct DetailPrototype
{
    PPtr<Tamso::GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    // Metres for a grass billboard, factors of the prototype's size for a mesh.
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;  // noise periods per metre over the terrain
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor = ColorRGBAf(67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f);
    ColorRGBAf dryColor = ColorRGBAf(205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f);
    float lightmapFactor = 1.0f;
    int renderMode = kDetailModeWavingMesh;
    int usePrototypeMesh = 0;

    // The prototype's mesh, made when the prototypes are refreshed; not stored. Empty vertices
    // place nothing.
    TerrainVector<Vector3f> vertices;
    TerrainVector<Vector3f> normals;
    TerrainVector<Vector2f> uvs;
    TerrainVector<ColorRGBA32> colors;
    TerrainVector<uint16_t> triangles;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(prototype, "prototype");
        transfer.Transfer(prototypeTexture, "prototypeTexture");
        transfer.Transfer(minWidth, "minWidth");
        transfer.Transfer(maxWidth, "maxWidth");
        transfer.Transfer(minHeight, "minHeight");
        transfer.Transfer(maxHeight, "maxHeight");
        transfer.Transfer(noiseSpread, "noiseSpread");
        transfer.Transfer(bendFactor, "bendFactor");
        transfer.Transfer(healthyColor, "healthyColor");
        transfer.Transfer(dryColor, "dryColor");
        transfer.Transfer(lightmapFactor, "lightmapFactor");
        transfer.Transfer(renderMode, "renderMode");
        transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
    }
};

template<>
struct SerializeTraits<DetailPrototype> : TerrainRecordSerializeTraits<DetailPrototype, 84, true> {};

// The grid of a requested detail resolution: patches a side and samples a patch side.
struct DetailGrid
{
    int patchCount;
    int patchSamples;
};

// The detail (grass and small mesh) part of a terrain asset: the patches of the detail grid, the
// prototypes with their meshes and texture atlas, the grid's size and the waving-grass settings.
// Its stored record also carries the trees of the asset's tree database. The detail map has
// patchCount * patchSamples samples a side; its sample (x, z) lies in patch (x / S, z / S).
class DetailDatabase
{
public:
    DetailDatabase(TerrainData& owner, TreeDatabase& trees);
    // Destroys the atlas.
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    // ---- The detail map (DetailDatabase.cpp)
    // detailResolution / resolutionPerPatch patches a side, clamped to 0..10000, of
    // resolutionPerPatch samples clamped to 8..1000; a resolution per patch of 0 gives no patches.
    static DetailGrid ComputeGrid(int detailResolution, int resolutionPerPatch);
    // Every patch made again, empty: every count is lost. A grid of more than 2048 x 2048 patches,
    // or one whose memory cannot be had, is refused with an error and leaves no patch.
    void SetDetailResolution(int detailResolution, int resolutionPerPatch);
    int GetResolution() const { return m_PatchCount * m_PatchSamples; }
    // Writes a rectangle of one layer's counts (width * height values, row z - zBase), clamped to
    // 0..255 and clipped to the map; slots left all zero go. Users hear kDetailsChanged.
    void SetLayers(int xBase, int zBase, int width, int height, int layer, const int* map);
    // Reads a rectangle of one layer's counts; elements of patches without the layer stay.
    void GetLayer(int xBase, int zBase, int width, int height, int layer, int* map) const;
    // How many prototypes the rectangle holds; their indices, ascending, into layers when given.
    int GetSupportedLayers(int xBase, int zBase, int width, int height, int* layers) const;
    void ResetDirtyDetails();
    bool IsPatchEmpty(int x, int z) const;
    bool IsPatchDirty(int x, int z) const;
    // Whether the loaded patches match the grid: pc * pc of them, each with S * S counts a slot.
    bool HasConsistentPatches() const;
    // Drops every patch (the grid is kept): what a damaged asset keeps.
    void ClearPatches();

    // ---- Prototypes (DetailDatabase.cpp)
    // Copies the list, refreshes the prototypes and tells the users everything changed.
    void SetDetailPrototypes(const TerrainVector<DetailPrototype>& prototypes);
    // The stored list as an asset is written: no meshes are made and nobody hears of it.
    void SetStoredPrototypes(const TerrainVector<DetailPrototype>& prototypes) { m_DetailPrototypes = prototypes; }
    // Only the editor removes prototypes: an error, nothing changes.
    void RemoveDetailPrototype(int index);
    void SetDirty() { m_IsPrototypesDirty = true; }
    bool IsPrototypesDirty() const { return m_IsPrototypesDirty; }

    // ---- Prototype meshes and the atlas (DetailPrototypeMeshes.cpp)
    void RefreshPrototypesIfDirty();
    // Makes every prototype's mesh and packs their textures into the atlas.
    void RefreshPrototypes();
    // The loading thread's packing of the stored atlas list; the main thread's refresh then
    // registers and uploads the atlas.
    void SetupPreloadedAtlas();
    // Null when there is none or it was destroyed from outside (a scene unload, a script).
    Texture2D* GetAtlasTexture() const;

    // ---- Patch meshes (DetailPatchMesh.cpp)
    // One patch's instances of one render mode as a new mesh (hide flags 13), or null when it
    // places nothing. Only the size's x and z are used; the density is taken as 0..1.
    DeferredOwnedObject<Mesh> BuildPatchMesh(int patchX, int patchZ, const Vector3f& terrainSize, DetailRenderMode mode,
                                     float density);
    // The counting pass: upper bounds of the vertices and indices of the patch's mesh.
    void ComputePatchMeshSize(const DetailPatch& patch, DetailRenderMode mode, float density, int& vertexCount,
                              int& indexCount) const;
    // Fills the mesh, writing no more than the counted vertices and indices.
    void GeneratePatchMesh(Mesh& mesh, int patchX, int patchZ, const Vector3f& terrainSize, DetailRenderMode mode,
                           float density, int vertexCount, int indexCount);

    const TerrainVector<DetailPatch>& GetPatches() const { return m_Patches; }
    const TerrainVector<DetailPrototype>& GetDetailPrototypes() const { return m_DetailPrototypes; }
    int GetPatchCount() const { return m_PatchCount; }
    int GetPatchSamples() const { return m_PatchSamples; }
    const TerrainVector<Vector3f>& GetRandomRotations() const { return m_RandomRotations; }
    const ColorRGBAf& GetWavingGrassTint() const { return m_WavingGrassTint; }
    void SetWavingGrassTint(const ColorRGBAf& tint) { m_WavingGrassTint = tint; }
    float GetWavingGrassStrength() const { return m_WavingGrassStrength; }
    void SetWavingGrassStrength(float strength) { m_WavingGrassStrength = strength; }
    float GetWavingGrassAmount() const { return m_WavingGrassAmount; }
    void SetWavingGrassAmount(float amount) { m_WavingGrassAmount = amount; }
    float GetWavingGrassSpeed() const { return m_WavingGrassSpeed; }
    void SetWavingGrassSpeed(float speed) { m_WavingGrassSpeed = speed; }
    const TerrainVector<PPtr<Texture2D>>& GetPreloadTextureAtlasData() const { return m_PreloadTextureAtlasData; }
    void SetPreloadTextureAtlasData(const TerrainVector<PPtr<Texture2D>>& textures) { m_PreloadTextureAtlasData = textures; }
    const TerrainVector<Rectf>& GetAtlasRects() const { return m_AtlasRects; }
    Rand& GetRandom() { return m_Random; }

    static const char* GetTypeString() { return "DetailDatabase"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Patches, "m_Patches");
        transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
        transfer.Transfer(m_PatchCount, "m_PatchCount");
        transfer.Transfer(m_PatchSamples, "m_PatchSamples");
        TransferTerrainArray(transfer, m_RandomRotations, "m_RandomRotations", kMetaFlagCompactVector, false);
        transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
        transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
        transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
        transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
        transfer.Transfer(m_TreeDatabase.GetInstances(), "m_TreeInstances");
        transfer.Transfer(m_TreeDatabase.GetTreePrototypes(), "m_TreePrototypes");
        transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
    }

private:
    // The slot of the layer in the patch, appended (with zero counts) when missing.
    int AddLayerIndex(int layer, DetailPatch& patch) const;
    // Removes the slot's counts and entry; later slots move down.
    void RemoveLayerIndex(int slot, DetailPatch& patch) const;
    // Calls the visitor with each patch the rectangle touches and its local sample range.
    template<class Visitor>
    void ForEachPatchInRegion(int xBase, int zBase, int width, int height, Visitor&& visit) const;
    // Each prototype's mesh and the texture it wants in the atlas (null when it failed).
    void BuildPrototypeMeshes(Texture2D** textures);
    void CreateAtlas();

    bool m_IsPrototypesDirty = true;
    TerrainVector<DetailPatch> m_Patches;
    TerrainVector<DetailPrototype> m_DetailPrototypes;
    TerrainData& m_TerrainData;
    TreeDatabase& m_TreeDatabase;
    int m_PatchCount = 0;
    int m_PatchSamples = 8;
    TerrainVector<Vector3f> m_RandomRotations;
    mutable Texture2D* m_AtlasTexture = nullptr;
    // The atlas's instance ID once registered; 0 while it is packed on the loading thread.
    int m_AtlasID = 0;
    ColorRGBAf m_WavingGrassTint = ColorRGBAf(0.7f, 0.6f, 0.5f, 0.0f);
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    Rand m_Random = Rand(0);
    TerrainVector<PPtr<Texture2D>> m_PreloadTextureAtlasData;
    TerrainVector<Rectf> m_AtlasRects;
};
