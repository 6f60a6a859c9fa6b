#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/IntrusiveList.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/SettingsMetaFlags.h"
#include "Runtime/Terrain/TerrainSerialize.h"
#include "Runtime/Utilities/dynamic_array.h"

class PhysicMaterial;
class TerrainData;
namespace PhysicsKit
{
class HeightField;
struct HeightFieldDesc;
}

// The part of a terrain collider the heightmap knows: linked into the heightmap's collider list
// while its shape stands on the heightmap's heightfield, and told to build the shape again
// whenever the heightfield changes. When the heightmap goes, the colliders still listed release
// their shapes before the heightfield is released.
class HeightmapCollider
{
public:
    HeightmapCollider() : m_HeightmapNode(this) {}
    HeightmapCollider(const HeightmapCollider&) = delete;
    HeightmapCollider& operator=(const HeightmapCollider&) = delete;

    virtual void CreateShape() = 0;
    // Releases the shape and unlinks the collider.
    virtual void ReleaseHeightfieldShape() { m_HeightmapNode.RemoveFromList(); }

    ListNode<HeightmapCollider>& GetHeightmapNode() { return m_HeightmapNode; }

protected:
    ~HeightmapCollider() = default;

private:
    ListNode<HeightmapCollider> m_HeightmapNode;
};

// The height field of a terrain asset: a square grid of 16-bit heights, a world scale, and for
// each patch of a fixed quadtree its geometric error and height range, kept up to date as heights
// change; it owns the physics heightfield the terrain colliders stand on.
//
// Sample (x, y) lies at (x * scale.x, h * scale.y / 32766, y * scale.z) from the terrain's
// origin, h in 0..32766; x runs along world x over the width, y along world z over the length.
// Normalized coordinates (u, v) are x = u (width - 1), y = v (length - 1). With L levels the grid
// is 16 * 2^L + 1 samples a side; level l has 2^(L - l) x 2^(L - l) patches of 17 x 17 samples
// each 2^l apart, numbered finest level first, row by row. Main thread only.
class Heightmap
{
public:
    static constexpr int kMaxHeight = 32766;
    // Patch samples a side, less one.
    static constexpr int kPatchSize = 16;
    // The most levels: 32769 samples a side. One more level would be 65537, which no 32-bit
    // sample count holds.
    static constexpr int kMaxLevels = 11;

    explicit Heightmap(TerrainData& owner);
    // The colliders still listed release their shapes; then the heightfield is released.
    ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    static const char* GetTypeString() { return "Heightmap"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Heights, "m_Heights");
        transfer.Align();
        transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
        transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
        transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
        transfer.Transfer(m_Width, "m_Width");
        transfer.Transfer(m_Height, "m_Height");
        transfer.Transfer(m_Levels, "m_Levels");
        transfer.Transfer(m_Scale, "m_Scale", kMetaFlagCompactVector);
    }

    // Whether the stored arrays hold what the stored size and levels need: both sides
    // 16 * 2^L + 1 with L in 1..kMaxLevels, W * H heights, P errors and 2 P heights for the
    // patch ranges. A heightmap never sized (no samples, no levels) is not: the patch walks
    // would index tables it lacks.
    bool HasConsistentData() const;
    // Replaces whatever is stored by the smallest flat heightmap (33 x 33 zeros); the scale stays.
    void MakeFlat();

    int GetWidth() const { return m_Width; }
    // Samples along y (world z).
    int GetLength() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    // Metres between samples along x and z; y the metres of the highest sample.
    const Vector3f& GetScale() const { return m_Scale; }
    // The stored sample; x and y are clamped to the grid. 0 without samples.
    int GetRawHeight(int x, int y) const;
    const dynamic_array<int16_t>& GetRawHeights() const { return m_Heights; }

    // World height of a sample in metres above the terrain's origin, x and y clamped to the grid.
    float GetHeight(int x, int y) const;
    // World height on the cell's triangle under normalized (u, v), split along the diagonal from
    // (ix, iy) to (ix + 1, iy + 1) as the render mesh is.
    float GetInterpolatedHeight(float u, float v) const;
    // Unit normal at a sample from the heights around it.
    Vector3f GetNormal(int x, int y) const;
    // The normals of the cell's corners blended bilinearly and normalized (a zero vector stays).
    Vector3f GetInterpolatedNormal(float u, float v) const;
    // Degrees between the interpolated normal and up.
    float GetSteepness(float u, float v) const;
    // out[i + j * width] = h(xBase + i, yBase + j) / 32766. The rectangle must lie in the grid.
    void GetHeights(int xBase, int yBase, int width, int height, float* out) const;
    // Whether the rectangle lies in the grid (negative sizes do not).
    bool ContainsRectangle(int xBase, int yBase, int width, int height) const;
    // (scale.x (width - 1), scale.y, scale.z (length - 1)), metres.
    Vector3f GetSize() const;
    // The width SetResolution would choose.
    static int GetAdjustedSize(int resolution);

    int GetPatchCount() const;
    int PatchIndex(int px, int py, int level) const;
    float GetPatchError(int px, int py, int level) const;
    // The patch's box relative to the terrain's origin.
    AABB GetPatchBounds(int px, int py, int level) const;

    // Resizes to 16 * 2^L + 1 samples a side (L = max(1, log2 of the power of two >= r / 17)),
    // every height 0; the scale stays, so the world size follows. A resolution whose grid would
    // pass kMaxLevels is refused with an error (false), nothing changed.
    bool SetResolution(int resolution);
    // Scales the grid to the world size (metres) and recomputes every patch.
    void SetSize(const Vector3f& size);
    // Writes width x height normalized heights (values[i + j * width] at (xBase + i, yBase + j)),
    // each to round(v * 32766) clamped to 0..32766, NaN to 0, into the grid and the heightfield;
    // the patches touching the rectangle get their ranges and, unless deferred, their errors
    // (deferred: +infinity until ApplyDeferredErrors). The rectangle must lie in the grid.
    void SetHeights(int xBase, int yBase, int width, int height, const float* values, bool deferred);
    // Computes every deferred error and lists the patches, in patch order.
    void ApplyDeferredErrors(dynamic_array<int>& patches);

    PPtr<PhysicMaterial> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }
    void SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material);
    // The default material's physics material index, 0 without one.
    int GetDefaultPhysicMaterialIndex() const;
    // The physics heightfield, made on first use; null without physics.
    PhysicsKit::HeightField* GetHeightfield();
    // Makes the heightfield and has the colliders build their shapes.
    void AwakeAfterLoad();
    void AddCollider(HeightmapCollider& collider);
    // Every listed collider builds its shape again, in list order.
    void NotifyColliders();

private:
    // The grid cell under normalized coordinates and the position within it.
    struct Cell
    {
        int x;
        int y;
        float tx;
        float ty;
    };
    Cell CellAt(float u, float v) const;
    void Resize(int levels);
    void CreateHeightfield();
    void UpdateHeightfield();
    // The description of the whole grid over samples it fills, sample (x, y) at x * length + y.
    PhysicsKit::HeightFieldDesc BuildHeightfieldDesc(dynamic_array<uint32_t>& samples) const;
    // The two material bytes of a physics sample, the height's two bytes left 0.
    uint32_t GetHeightfieldMaterialBits() const;
    void RecomputeRegion(int xBase, int yBase, int width, int height, bool deferred);
    float ComputePatchError(int px, int py, int level) const;
    void UpdatePatchBounds(int px, int py, int level);

    TerrainData& m_TerrainData;
    dynamic_array<int16_t> m_Heights;
    dynamic_array<float> m_PrecomputedError;
    dynamic_array<float> m_MinMaxPatchHeights;
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    int m_Width = 0;
    int m_Height = 0;
    int m_Levels = 0;
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    PhysicsKit::HeightField* m_Heightfield = nullptr;
    List<HeightmapCollider> m_Colliders;
};
