/*
 * Keeps the object counts of a terrain's detail map in square patches, each of which stores counts
 * only for the layers it holds. A resolution change lays out a new, empty grid; rectangle reads
 * and writes then share one visitor that clips the rectangle to the map and hands out local ranges
 * patch by patch. Writes mark the changed patches, tell the terrain's users and then clear the
 * marks, so users have to look at them during that notification. The visitor needs at least one
 * patch, which its callers test first.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kMaxDetailPatchCount = 10000;
// The most patches a detail map is given memory for: 2048 a side, far more than any detail
// resolution a terrain draws; a grid of the clamped 10000 a side would take gigabytes.
constexpr uint64_t kMostDetailPatches = uint64_t(2048) * 2048;
constexpr int kMinDetailPatchSamples = 8;
constexpr int kMaxDetailPatchSamples = 1000;
constexpr const char* kZeroDetailResolution = "Terrain has zero detail resolution";

int ClampDetail(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

uint8_t ClampCount(int value)
{
    return uint8_t(ClampDetail(value, 0, 255));
}

// One patch of a rectangle: the patch and its local sample range [x0, x1) x [z0, z1).
struct DetailRegionPatch
{
    int patchX, patchZ;
    int x0, x1, z0, z1;
};
}

DetailDatabase::DetailDatabase(TerrainData& owner, TreeDatabase& trees) : m_TerrainData(owner), m_TreeDatabase(trees)
{
}

DetailDatabase::~DetailDatabase()
{
    // Asks the getter because an atlas already destroyed from outside must not be destroyed again;
    // the getter gives null for it.
    if (Texture2D* const atlas = GetAtlasTexture())
        DestroyAndDeleteObject(atlas);
    m_AtlasTexture = nullptr;
}

Texture2D* DetailDatabase::GetAtlasTexture() const
{
    // Once registered the atlas can be destroyed like any object: then there is none until the
    // next refresh makes one.
    if (m_AtlasTexture != nullptr && m_AtlasID != 0 && Object::IDToPointer(m_AtlasID) != m_AtlasTexture)
        m_AtlasTexture = nullptr;
    return m_AtlasTexture;
}

DetailGrid DetailDatabase::ComputeGrid(int detailResolution, int resolutionPerPatch)
{
    // The count comes from the requested samples, before they are clamped: 100 / 4 gives 25
    // patches, which then get 8 samples each, so the map has 200 samples a side. A negative
    // quotient ends as 0 patches.
    const int patches = resolutionPerPatch != 0 ? detailResolution / resolutionPerPatch : 0;
    return {ClampDetail(patches, 0, kMaxDetailPatchCount),
            ClampDetail(resolutionPerPatch, kMinDetailPatchSamples, kMaxDetailPatchSamples)};
}

void DetailDatabase::SetDetailResolution(int detailResolution, int resolutionPerPatch)
{
    const DetailGrid grid = ComputeGrid(detailResolution, resolutionPerPatch);
    m_PatchSamples = grid.patchSamples;
    // The old grid goes first, so that its memory need not be held beside the new one. The old
    // counts are lost even when the new grid is refused.
    m_Patches.clear();
    m_Patches.shrink_to_fit();
    const uint64_t total = uint64_t(grid.patchCount) * uint64_t(grid.patchCount);
    bool made = false;
    if (total <= kMostDetailPatches)
    {
        try
        {
            m_Patches.resize(size_t(total));
            made = true;
        }
        catch (const std::bad_alloc&)
        {
        }
    }
    if (made)
    {
        // Set only once the patches exist, so that m_Patches holds m_PatchCount squared entries on
        // both ways out.
        m_PatchCount = grid.patchCount;
        return;
    }
    ErrorString(FormatString("The detail map of %d x %d patches could not be allocated; the terrain has no details.",
                             grid.patchCount, grid.patchCount)
                    .c_str());
    m_Patches.clear();
    m_PatchCount = 0;
}

template<class Visitor>
void DetailDatabase::ForEachPatchInRegion(int xBase, int zBase, int width, int height, Visitor&& visit) const
{
    // In 64 bits: a script's rectangle may reach past the int range.
    const int64_t S = m_PatchSamples;
    // Without patches this would be -1, an upper bound below the lower one, which std::clamp does
    // not allow; callers must rule that out.
    const int64_t last = m_PatchCount - 1;
    const int64_t xEnd = int64_t(xBase) + width;
    const int64_t zEnd = int64_t(zBase) + height;
    // With S = 8, xBase = 6 and width = 4 the end is 10: patches 0 and 1 are visited with the
    // local ranges [6, 8) and [0, 2). An end of exactly 8 also selects patch 1, but its range is
    // then empty and is skipped below.
    const int64_t minX = std::clamp<int64_t>(xBase / S, 0, last);
    const int64_t maxX = std::clamp<int64_t>(xEnd / S, 0, last);
    const int64_t minZ = std::clamp<int64_t>(zBase / S, 0, last);
    const int64_t maxZ = std::clamp<int64_t>(zEnd / S, 0, last);
    for (int64_t pz = minZ; pz <= maxZ; ++pz)
        for (int64_t px = minX; px <= maxX; ++px)
        {
            // A start past the patch's far side leaves it empty: a rectangle beyond the map's
            // last patch touches none of its samples.
            DetailRegionPatch region;
            region.patchX = int(px);
            region.patchZ = int(pz);
            region.x0 = int(std::clamp<int64_t>(xBase - px * S, 0, S));
            region.z0 = int(std::clamp<int64_t>(zBase - pz * S, 0, S));
            region.x1 = int(std::clamp<int64_t>(xEnd - px * S, 0, S));
            region.z1 = int(std::clamp<int64_t>(zEnd - pz * S, 0, S));
            if (region.x0 >= region.x1 || region.z0 >= region.z1)
                continue;
            visit(region);
        }
}

int DetailDatabase::AddLayerIndex(int layer, DetailPatch& patch) const
{
    for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot)
        if (patch.layerIndices[slot] == layer)
            return int(slot);
    patch.layerIndices.push_back(uint8_t(layer));
    // New counts go at the end, so earlier slots keep their offsets: with S = 8 a second layer
    // grows the array from 64 to 128 entries and owns 64..127. Growth may move the array, so
    // pointers into it must be taken after this call.
    patch.numberOfObjects.resize(patch.numberOfObjects.size() + size_t(m_PatchSamples) * size_t(m_PatchSamples), 0);
    return int(patch.layerIndices.size()) - 1;
}

void DetailDatabase::RemoveLayerIndex(int slot, DetailPatch& patch) const
{
    const size_t area = size_t(m_PatchSamples) * size_t(m_PatchSamples);
    // Counts and layer entry have to go together, as entry k names the layer of block k. With S =
    // 8, removing slot 1 erases counts 64..127 and slot 2 becomes slot 1.
    const auto first = patch.numberOfObjects.begin() + ptrdiff_t(size_t(slot) * area);
    patch.numberOfObjects.erase(first, first + ptrdiff_t(area));
    patch.layerIndices.erase(patch.layerIndices.begin() + slot);
}

void DetailDatabase::SetLayers(int xBase, int zBase, int width, int height, int layer, const int* map)
{
    // As an unsigned number a negative layer is huge, so one comparison rejects both ends.
    if (unsigned(layer) >= unsigned(m_DetailPrototypes.size()))
    {
        ErrorString("Detail index out of bounds in DetailDatabase.SetLayers");
        return;
    }
    if (m_PatchCount <= 0)
    {
        ErrorString(kZeroDetailResolution);
        return;
    }
    const int S = m_PatchSamples;
    const size_t area = size_t(S) * size_t(S);
    ForEachPatchInRegion(xBase, zBase, width, height, [&](const DetailRegionPatch& region) {
        DetailPatch& patch = m_Patches[size_t(region.patchX) + size_t(region.patchZ) * size_t(m_PatchCount)];
        const int slot = AddLayerIndex(layer, patch);
        uint8_t* const counts = patch.numberOfObjects.data() + size_t(slot) * area;
        for (int z = region.z0; z < region.z1; ++z)
            for (int x = region.x0; x < region.x1; ++x)
            {
                // The caller's array is laid out for the unclipped rectangle: with xBase = -2, map
                // sample 0 comes from column 2, and columns 0 and 1 are passed over.
                const int mapX = region.patchX * S + x - xBase;
                const int mapZ = region.patchZ * S + z - zBase;
                const uint8_t value = ClampCount(map[size_t(mapZ) * size_t(width) + size_t(mapX)]);
                uint8_t& stored = counts[z * S + x];
                if (stored != value)
                {
                    stored = value;
                    patch.dirty = true;
                }
            }
        // Tests the whole patch, since samples outside the rectangle may still hold counts. This
        // also takes back a slot that was added above only to receive zeros; IsPatchEmpty looks at
        // the slots alone and would otherwise call such a patch filled.
        if (std::all_of(counts, counts + area, [](uint8_t count) { return count == 0; }))
            RemoveLayerIndex(slot, patch);
    });
    // The marks have to outlast the notification, because IsPatchDirty shows the users which
    // patches changed.
    m_TerrainData.NotifyUsers(TerrainData::kDetailsChanged);
    ResetDirtyDetails();
}

void DetailDatabase::GetLayer(int xBase, int zBase, int width, int height, int layer, int* map) const
{
    if (m_PatchCount <= 0)
    {
        ErrorString(kZeroDetailResolution);
        return;
    }
    const int S = m_PatchSamples;
    const size_t area = size_t(S) * size_t(S);
    ForEachPatchInRegion(xBase, zBase, width, height, [&](const DetailRegionPatch& region) {
        const DetailPatch& patch = m_Patches[size_t(region.patchX) + size_t(region.patchZ) * size_t(m_PatchCount)];
        for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot)
        {
            if (patch.layerIndices[slot] != layer)
                continue;
            const uint8_t* const counts = patch.numberOfObjects.data() + slot * area;
            for (int z = region.z0; z < region.z1; ++z)
                for (int x = region.x0; x < region.x1; ++x)
                {
                    const int mapX = region.patchX * S + x - xBase;
                    const int mapZ = region.patchZ * S + z - zBase;
                    map[size_t(mapZ) * size_t(width) + size_t(mapX)] = counts[z * S + x];
                }
        }
    });
}

int DetailDatabase::GetSupportedLayers(int xBase, int zBase, int width, int height, int* layers) const
{
    if (m_PatchCount < 1)
    {
        ErrorString(kZeroDetailResolution);
        return 0;
    }
    const size_t prototypeCount = m_DetailPrototypes.size();
    TerrainVector<bool> used(prototypeCount, false);
    ForEachPatchInRegion(xBase, zBase, width, height, [&](const DetailRegionPatch& region) {
        const DetailPatch& patch = m_Patches[size_t(region.patchX) + size_t(region.patchZ) * size_t(m_PatchCount)];
        // Looks at the slots of each touched patch, not at the counts inside the rectangle: a
        // layer is reported even when its objects all lie elsewhere in the patch. Indices past the
        // prototype list are ignored.
        for (const uint8_t layer : patch.layerIndices)
            if (layer < prototypeCount)
                used[layer] = true;
    });
    int count = 0;
    for (size_t i = 0; i < prototypeCount; ++i)
        if (used[i])
        {
            if (layers != nullptr)
                layers[count] = int(i);
            ++count;
        }
    return count;
}

void DetailDatabase::ResetDirtyDetails()
{
    for (DetailPatch& patch : m_Patches)
        patch.dirty = false;
}

bool DetailDatabase::IsPatchEmpty(int x, int z) const
{
    return m_Patches[size_t(x) + size_t(z) * size_t(m_PatchCount)].layerIndices.empty();
}

bool DetailDatabase::IsPatchDirty(int x, int z) const
{
    return m_Patches[size_t(x) + size_t(z) * size_t(m_PatchCount)].dirty;
}

bool DetailDatabase::HasConsistentPatches() const
{
    // The sign is tested first because a negative count would wrap in the unsigned product: -1
    // squared gives 1 and would match a single patch.
    if (m_PatchCount < 0 || m_PatchSamples <= 0 ||
        uint64_t(m_Patches.size()) != uint64_t(m_PatchCount) * uint64_t(m_PatchCount))
        return false;
    const uint64_t area = uint64_t(m_PatchSamples) * uint64_t(m_PatchSamples);
    return std::all_of(m_Patches.begin(), m_Patches.end(), [area](const DetailPatch& patch) {
        return uint64_t(patch.numberOfObjects.size()) == area * uint64_t(patch.layerIndices.size());
    });
}

void DetailDatabase::ClearPatches()
{
    m_Patches.clear();
    m_PatchCount = 0;
}

void DetailDatabase::SetDetailPrototypes(const TerrainVector<DetailPrototype>& prototypes)
{
    m_DetailPrototypes = prototypes;
    // Comes before the notification, so that users who rebuild in answer to it find the new meshes
    // and atlas.
    RefreshPrototypes();
    m_TerrainData.NotifyUsers(TerrainData::kEverythingChanged);
}

void DetailDatabase::RemoveDetailPrototype(int)
{
    ErrorString("only implemented in editor");
}
