/*
 * Holds a square grid of 16-bit terrain heights and keeps three things in step with it: the
 * quadtree tables of patch errors and height ranges, the physics heightfield, and the colliders
 * standing on that heightfield. An edit writes the grid first, then brings the tables and the
 * heightfield up to date, has the colliders rebuild their shapes, and tells the terrain's users
 * last. Point queries go through clamped lookups, so normals and interpolation may ask for
 * neighbours past the border. A deferred edit leaves +infinity in the error table as a mark, which
 * a later pass looks for and replaces with the computed error.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/PhysicsKit/HeightField.h"
#include "Runtime/BaseClasses/ModuleInterfaces.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Seam.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// P = 4^0 + 4^1 + ... + 4^L.
int PatchCountOfLevels(int levels)
{
    // One level gives 1 + 4 = 5 patches, two give 1 + 4 + 16 = 21. The shift is done in int, so a
    // level count from stored data has to be range-checked before it gets here.
    int count = 0;
    for (int level = 0; level <= levels; ++level)
        count += 1 << (2 * level);
    return count;
}

// The levels SetResolution chooses: the power of two at or above resolution / 17, at least 2^1;
// without a bound, so that the caller can refuse what is too large.
int LevelsForResolution(int resolution)
{
    // 513 / 17 = 30, the next power of two is 32 = 2^5, and 16 * 32 + 1 gives back 513. A
    // resolution of 100 gives 5, then 8 = 2^3, so 129 samples. Small or negative resolutions leave
    // the loop at 0 and are raised to 1.
    const int n = resolution / 17;
    int levels = 0;
    while ((int64_t(1) << levels) < n)
        ++levels;
    return std::max(1, levels);
}

// The width is 64-bit because levels may still be unchecked here: the largest int resolution leads
// to 27 levels, and 16 * 2^27 + 1 no longer fits an int.
int64_t WidthForLevels(int levels)
{
    return int64_t(Heightmap::kPatchSize) * (int64_t(1) << levels) + 1;
}

// Non-finite and out-of-range coordinates clamp to the grid anyway: keep them where the
// truncation to int is defined. NaN goes to the first sample.
float ClampCoordinate(float value, int samples)
{
    // The negated test is what catches NaN, for which every ordinary comparison is false. The
    // result may be -1 or the sample count, one step outside the grid, so it is only fit for
    // lookups that clamp.
    if (!(value >= -1.0f))
        return -1.0f;
    return std::min(value, float(samples));
}
}

Heightmap::Heightmap(TerrainData& owner) : m_TerrainData(owner), m_Heights(kMemTerrain), m_PrecomputedError(kMemTerrain),
                                           m_MinMaxPatchHeights(kMemTerrain)
{
}

Heightmap::~Heightmap()
{
    // The front is read again on each pass because releasing a shape unlinks its node, and a walk
    // by next pointers would follow a node no longer in the list.
    while (ListNode<HeightmapCollider>* const first = m_Colliders.Front())
    {
        first->GetOwner()->ReleaseHeightfieldShape();
        // A collider that did not unlink itself is unlinked here.
        if (m_Colliders.Begin() == first)
            first->RemoveFromList();
    }
    if (m_Heightfield != nullptr)
        if (IPhysics* const physics = Seams::Get<IPhysics>())
            physics->ReleaseHeightField(m_Heightfield);
    m_Colliders.Clear();
}

bool Heightmap::HasConsistentData() const
{
    // The level range is tested first since the width and patch count below shift by it, and a
    // stored value outside the range could make those shifts undefined.
    if (m_Levels < 1 || m_Levels > kMaxLevels || m_Width != WidthForLevels(m_Levels) || m_Height != m_Width)
        return false;
    const size_t patches = size_t(PatchCountOfLevels(m_Levels));
    return m_Heights.size() == size_t(m_Width) * size_t(m_Height) && m_PrecomputedError.size() == patches &&
           m_MinMaxPatchHeights.size() == 2 * patches;
}

void Heightmap::MakeFlat()
{
    // Changes only the grid and its tables; unlike SetResolution it reloads no heightfield and
    // tells neither colliders nor users.
    Resize(1);
}

void Heightmap::Resize(int levels)
{
    m_Levels = levels;
    m_Width = m_Height = int(WidthForLevels(levels));
    const size_t patches = size_t(PatchCountOfLevels(levels));
    // Each array is emptied before it is sized so that every element takes the initial value; old
    // heights kept under a new row length would land on other samples. Zero errors and ranges are
    // already right for a flat grid. One level gives 33 * 33 = 1089 heights, 5 errors and 10 range
    // values.
    m_Heights.clear_dealloc();
    m_Heights.resize_initialized(size_t(m_Width) * size_t(m_Height), 0);
    m_PrecomputedError.clear_dealloc();
    m_PrecomputedError.resize_initialized(patches, 0.0f);
    m_MinMaxPatchHeights.clear_dealloc();
    m_MinMaxPatchHeights.resize_initialized(2 * patches, 0.0f);
}

int Heightmap::GetRawHeight(int x, int y) const
{
    // Without samples the sides are 0 and the clamps below would get an upper bound of -1 under a
    // lower bound of 0, which std::clamp does not allow.
    if (m_Heights.empty())
        return 0;
    x = std::clamp(x, 0, m_Width - 1);
    y = std::clamp(y, 0, m_Height - 1);
    return m_Heights[size_t(y) + size_t(x) * size_t(m_Height)];
}

float Heightmap::GetHeight(int x, int y) const
{
    return float(GetRawHeight(x, y)) * m_Scale.y / float(kMaxHeight);
}

Heightmap::Cell Heightmap::CellAt(float u, float v) const
{
    // With 33 samples, u = 0.26 gives 8.32: cell 8, tx 0.32. At u = 1 the cell is 32, the last
    // sample, and its neighbour 33 is clamped back to 32 by the height lookup.
    const float fx = ClampCoordinate(u * float(m_Width - 1), m_Width);
    const float fy = ClampCoordinate(v * float(m_Height - 1), m_Height);
    Cell cell;
    cell.x = int(fx);
    cell.y = int(fy);
    cell.tx = fx - float(cell.x);
    cell.ty = fy - float(cell.y);
    return cell;
}

float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    const auto [ix, iy, tx, ty] = CellAt(u, v);
    const float h00 = GetHeight(ix, iy);
    const float h11 = GetHeight(ix + 1, iy + 1);
    // Each side of the diagonal uses its own three corners. With h00 = 0, h10 = 10, h11 = 30, tx =
    // 0.5 and ty = 0.25 the height is 0 + 5 + 5 = 10. Where tx equals ty both formulas reduce to
    // h00 + t * (h11 - h00), so the triangles meet without a step.
    if (tx > ty)
    {
        const float h10 = GetHeight(ix + 1, iy);
        return h00 + tx * (h10 - h00) + ty * (h11 - h10);
    }
    const float h01 = GetHeight(ix, iy + 1);
    return h00 + ty * (h01 - h00) + tx * (h11 - h01);
}

Vector3f Heightmap::GetNormal(int x, int y) const
{
    const auto h = [this](int sx, int sy) { return GetHeight(sx, sy); };
    // The weights 1, 2, 1 add up to 4 and the two columns lie two samples apart, so dX is 8 times
    // the slope; that is why the y component below is 8. A rise of 1 metre per metre along x gives
    // (-8, 8, 0), a 45 degree normal. On the border the clamped lookup repeats the edge sample.
    const float dX = (h(x + 1, y - 1) + 2.0f * h(x + 1, y) + h(x + 1, y + 1) - h(x - 1, y - 1) - 2.0f * h(x - 1, y) -
                      h(x - 1, y + 1)) / m_Scale.x;
    const float dY = (h(x - 1, y + 1) + 2.0f * h(x, y + 1) + h(x + 1, y + 1) - h(x - 1, y - 1) - 2.0f * h(x, y - 1) -
                      h(x + 1, y - 1)) / m_Scale.z;
    return Normalize(Vector3f(-dX, 8.0f, -dY));
}

Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    const auto [ix, iy, tx, ty] = CellAt(u, v);
    const Vector3f n00 = GetNormal(ix, iy);
    const Vector3f n10 = GetNormal(ix + 1, iy);
    const Vector3f n01 = GetNormal(ix, iy + 1);
    const Vector3f n11 = GetNormal(ix + 1, iy + 1);
    const Vector3f n = (1.0f - ty) * ((1.0f - tx) * n00 + tx * n10) + ty * ((1.0f - tx) * n01 + tx * n11);
    const float length = Magnitude(n);
    return length != 0.0f ? n / length : n;
}

float Heightmap::GetSteepness(float u, float v) const
{
    // Rounding can leave a unit normal's y slightly above 1, where acos would return NaN.
    const float y = std::clamp(GetInterpolatedNormal(u, v).y, -1.0f, 1.0f);
    return std::acos(y) * 0.5f / 3.14159265f * 360.0f;
}

void Heightmap::GetHeights(int xBase, int yBase, int width, int height, float* out) const
{
    // The output runs along x first while the grid runs along y first, so the copy transposes. The
    // grid is indexed directly, without clamping; callers have to pass a rectangle that
    // ContainsRectangle accepts.
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            out[size_t(i) + size_t(j) * size_t(width)] =
                float(m_Heights[size_t(yBase + j) + size_t(xBase + i) * size_t(m_Height)]) / float(kMaxHeight);
}

bool Heightmap::ContainsRectangle(int xBase, int yBase, int width, int height) const
{
    // The sums are 64-bit so that a large base plus a large size cannot wrap round and pass. An
    // empty rectangle is accepted, even one starting just past the last sample.
    return xBase >= 0 && yBase >= 0 && width >= 0 && height >= 0 && int64_t(xBase) + width <= m_Width &&
           int64_t(yBase) + height <= m_Height;
}

Vector3f Heightmap::GetSize() const
{
    // Sides count the gaps between samples: 33 samples 2 metres apart span 64 metres.
    return Vector3f(m_Scale.x * float(m_Width - 1), m_Scale.y, m_Scale.z * float(m_Height - 1));
}

int Heightmap::GetAdjustedSize(int resolution)
{
    return int(std::min<int64_t>(WidthForLevels(LevelsForResolution(resolution)), INT32_MAX));
}

int Heightmap::GetPatchCount() const
{
    // A heightmap with no levels has empty tables, yet the sum for level 0 would be 1.
    return m_Levels > 0 ? PatchCountOfLevels(m_Levels) : 0;
}

int Heightmap::PatchIndex(int px, int py, int level) const
{
    // Skips the patches of all finer levels. With two levels, level 0 takes indices 0 to 15, level
    // 1 takes 16 to 19 and level 2 is 20; patch (1, 1) of level 1 is 1 + 1 * 2 + 16 = 19.
    int finer = 0;
    for (int l = 0; l < level; ++l)
        finer += 1 << (2 * (m_Levels - l));
    return px + py * (1 << (m_Levels - level)) + finer;
}

float Heightmap::GetPatchError(int px, int py, int level) const
{
    return m_PrecomputedError[size_t(PatchIndex(px, py, level))];
}

AABB Heightmap::GetPatchBounds(int px, int py, int level) const
{
    const int step = kPatchSize << level;
    const float x0 = float(px * step) * m_Scale.x;
    const float x1 = float((px + 1) * step) * m_Scale.x;
    const float z0 = float(py * step) * m_Scale.z;
    const float z1 = float((py + 1) * step) * m_Scale.z;
    const size_t index = 2 * size_t(PatchIndex(px, py, level));
    // Ranges are stored as fractions of the full height, so the vertical scale is applied here.
    const float ymin = m_MinMaxPatchHeights[index] * m_Scale.y;
    const float ymax = m_MinMaxPatchHeights[index + 1] * m_Scale.y;
    return AABB(Vector3f((x0 + x1) * 0.5f, (ymin + ymax) * 0.5f, (z0 + z1) * 0.5f),
                Vector3f((x1 - x0) * 0.5f, (ymax - ymin) * 0.5f, (z1 - z0) * 0.5f));
}

bool Heightmap::SetResolution(int resolution)
{
    const int levels = LevelsForResolution(resolution);
    // Refused before Resize so that the old grid survives. 34832 / 17 = 2048 still needs 11
    // levels; 34833 / 17 = 2049 needs 12 and fails.
    if (levels > kMaxLevels)
    {
        ErrorStringObject(FormatString("Terrain heightmap resolution %d is too large: %lld samples a side do not fit. "
                                       "The largest is %d.",
                                       resolution, static_cast<long long>(WidthForLevels(levels)),
                                       int(WidthForLevels(kMaxLevels)))
                              .c_str(),
                          &m_TerrainData);
        return false;
    }
    Resize(levels);
    UpdateHeightfield();
    NotifyColliders();
    m_TerrainData.NotifyUsers(TerrainData::kHeightmapChanged);
    return true;
}

void Heightmap::SetSize(const Vector3f& size)
{
    m_Scale = Vector3f(size.x / float(m_Width - 1), size.y, size.z / float(m_Height - 1));
    // Patch errors are in metres and so depend on the vertical scale, which makes every one of
    // them stale after a change of size.
    RecomputeRegion(0, 0, m_Width, m_Height, false);
    UpdateHeightfield();
    NotifyColliders();
    m_TerrainData.NotifyUsers(TerrainData::kHeightmapChanged);
}

void Heightmap::SetHeights(int xBase, int yBase, int width, int height, const float* values, bool deferred)
{
    const size_t count = size_t(width) * size_t(height);
    // The physics copy is filled only when a heightfield exists; an empty array then serves as the
    // flag in the loop.
    dynamic_array<uint32_t> samples(m_Heightfield != nullptr ? count : 0, kMemTempAlloc);
    const uint32_t material = samples.empty() ? 0 : GetHeightfieldMaterialBits();
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
        {
            // Rounds to the nearest step: 0.5 becomes 16383.5 and floors to 16383. The limits are
            // tested on the float because converting an out-of-range float to int16_t is
            // undefined.
            const float scaled = std::floor(values[size_t(i) + size_t(j) * size_t(width)] * float(kMaxHeight) + 0.5f);
            // NaN fails both tests and stores 0.
            const int16_t h = scaled >= float(kMaxHeight) ? int16_t(kMaxHeight) : scaled > 0.0f ? int16_t(scaled) : int16_t(0);
            m_Heights[size_t(yBase + j) + size_t(xBase + i) * size_t(m_Height)] = h;
            if (!samples.empty())
                samples[size_t(j) + size_t(i) * size_t(height)] = material | uint16_t(h);
        }
    if (m_Heightfield != nullptr && count != 0)
        if (IPhysics* const physics = Seams::Get<IPhysics>())
        {
            PhysicsKit::HeightFieldRegion region;
            // Heightfield rows run along the grid's x and columns along its y, matching the order
            // in which samples was filled.
            region.firstRow = uint32_t(xBase);
            region.firstColumn = uint32_t(yBase);
            region.rowCount = uint32_t(width);
            region.columnCount = uint32_t(height);
            region.rowStrideBytes = uint32_t(height) * uint32_t(sizeof(PhysicsKit::HeightFieldSample));
            region.samples = samples.data();
            physics->ReplaceHeightFieldSamples(m_Heightfield, region);
            NotifyColliders();
        }
    // Has to follow the writes above, as errors and ranges are read back from the grid.
    RecomputeRegion(xBase, yBase, width, height, deferred);
    m_TerrainData.NotifyUsers(deferred ? TerrainData::kHeightmapChangedDeferredLOD : TerrainData::kHeightmapChanged);
}

void Heightmap::ApplyDeferredErrors(dynamic_array<int>& patches)
{
    patches.clear();
    // The emptiness test matters with zero levels, where the loop would still visit one patch and
    // index an empty error table.
    for (int level = 0; level <= m_Levels && !m_Heights.empty(); ++level)
    {
        const int count = 1 << (m_Levels - level);
        for (int py = 0; py < count; ++py)
            for (int px = 0; px < count; ++px)
            {
                const int index = PatchIndex(px, py, level);
                // Infinity marks a deferred patch. The computed error takes its place, so a second
                // call does not list the patch again.
                if (m_PrecomputedError[size_t(index)] != kInfinity)
                    continue;
                m_PrecomputedError[size_t(index)] = ComputePatchError(px, py, level);
                UpdatePatchBounds(px, py, level);
                patches.push_back(index);
            }
    }
}

void Heightmap::RecomputeRegion(int xBase, int yBase, int width, int height, bool deferred)
{
    for (int level = 0; level <= m_Levels && !m_Heights.empty(); ++level)
    {
        const int count = 1 << (m_Levels - level);
        const int64_t step = int64_t(kPatchSize) << level;
        // The span reaches one stride past the patch's last sample, and touching counts as
        // overlap, so patches sharing an edited edge are all updated. At level 0, an edit from x =
        // 20 of width 4 skips patch 0 (0 + 17 < 20), updates patch 1 (from 16) and skips patch 2
        // (32 > 24).
        const int64_t span = int64_t(kPatchSize + 1) << level;
        for (int py = 0; py < count; ++py)
        {
            const int64_t y0 = py * step;
            if (y0 + span < yBase || y0 > int64_t(yBase) + height)
                continue;
            for (int px = 0; px < count; ++px)
            {
                const int64_t x0 = px * step;
                if (x0 + span < xBase || x0 > int64_t(xBase) + width)
                    continue;
                // Only the error is put off, being the costly part: it visits (16 * 2^level + 1)
                // squared samples, while the range reads 289 at any level.
                m_PrecomputedError[size_t(PatchIndex(px, py, level))] = deferred ? kInfinity : ComputePatchError(px, py, level);
                UpdatePatchBounds(px, py, level);
            }
        }
    }
}

// Finds the largest vertical distance, in metres, between the full grid and the bilinear surface
// through the patch's 17 x 17 samples. Level 0 uses every sample, so nothing is lost there. At
// level 1, fine sample a = 3 gives s = 1.5, halfway between coarse samples 1 and 2; if those are 0
// and 10 along an edge and the fine height is 8, the error is 3.
float Heightmap::ComputePatchError(int px, int py, int level) const
{
    if (level == 0)
        return 0.0f;
    const int stride = 1 << level;
    const int x0 = kPatchSize * px * stride;
    const int y0 = kPatchSize * py * stride;
    float patch[kPatchSize + 1][kPatchSize + 1];
    for (int i = 0; i <= kPatchSize; ++i)
        for (int j = 0; j <= kPatchSize; ++j)
            patch[i][j] = GetHeight(x0 + i * stride, y0 + j * stride);
    float error = 0.0f;
    const float invStride = 1.0f / float(stride);
    for (int a = 0; a <= kPatchSize * stride; ++a)
    {
        const float s = float(a) * invStride;
        const int i = int(s);
        // At the far edge i is already 16, and i + 1 would read past the array; fs is 0 there, so
        // the repeated sample adds nothing.
        const int i1 = std::min(i + 1, kPatchSize);
        const float fs = s - float(i);
        for (int b = 0; b <= kPatchSize * stride; ++b)
        {
            const float t = float(b) * invStride;
            const int j = int(t);
            const int j1 = std::min(j + 1, kPatchSize);
            const float ft = t - float(j);
            const float interpolated = ((1.0f - fs) * patch[i][j] + fs * patch[i1][j]) * (1.0f - ft) +
                                       ft * (fs * patch[i1][j1] + (1.0f - fs) * patch[i][j1]);
            error = std::max(error, std::fabs(GetHeight(x0 + a, y0 + b) - interpolated));
        }
    }
    return error;
}

void Heightmap::UpdatePatchBounds(int px, int py, int level)
{
    const int stride = 1 << level;
    const int x0 = kPatchSize * px * stride;
    const int y0 = kPatchSize * py * stride;
    // Starts from the opposite ends of the height range so that the first sample replaces both.
    // The range is that of the samples at the patch's own stride, not of the finer ones between
    // them.
    int lowest = kMaxHeight;
    int highest = 0;
    for (int i = 0; i <= kPatchSize; ++i)
        for (int j = 0; j <= kPatchSize; ++j)
        {
            const int h = GetRawHeight(x0 + i * stride, y0 + j * stride);
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
        }
    // The sample heights over the terrain's height, so that a scale of 0 keeps them finite.
    const size_t index = 2 * size_t(PatchIndex(px, py, level));
    m_MinMaxPatchHeights[index] = float(lowest) / float(kMaxHeight);
    m_MinMaxPatchHeights[index + 1] = float(highest) / float(kMaxHeight);
}

void Heightmap::SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material)
{
    m_DefaultPhysicMaterial = material;
    // The material is packed into every sample, so changing it means reloading the whole
    // heightfield.
    UpdateHeightfield();
    NotifyColliders();
}

int Heightmap::GetDefaultPhysicMaterialIndex() const
{
    const PhysicMaterial* const material = m_DefaultPhysicMaterial;
    return material != nullptr ? material->GetMaterialIndex() : 0;
}

uint32_t Heightmap::GetHeightfieldMaterialBits() const
{
    // The tessellation flag rides on the first material byte.
    const uint32_t material = uint32_t(GetDefaultPhysicMaterialIndex() & 0x7F);
    // Index 5 gives 0x05850000: 0x85 in the third byte, 0x05 in the top one. The low 16 bits stay
    // free for the height. The mask above keeps seven bits, so the index cannot run into the flag.
    return ((material | 0x80u) << 16) | (material << 24);
}

PhysicsKit::HeightFieldDesc Heightmap::BuildHeightfieldDesc(dynamic_array<uint32_t>& samples) const
{
    // The grid already keeps sample (x, y) at x * length + y, the heightfield's row order.
    const uint32_t material = GetHeightfieldMaterialBits();
    samples.resize_uninitialized(m_Heights.size());
    for (size_t i = 0; i < m_Heights.size(); ++i)
        samples[i] = material | uint16_t(m_Heights[i]);
    PhysicsKit::HeightFieldDesc desc;
    desc.rowCount = uint32_t(m_Width);
    desc.columnCount = uint32_t(m_Height);
    desc.format = PhysicsKit::kHeightFieldFormatS16TM;
    desc.sampleStrideBytes = sizeof(PhysicsKit::HeightFieldSample);
    // The description points into the caller's array, which must stay alive and unresized until
    // physics has taken the description.
    desc.samples = samples.data();
    desc.verticalExtent = 0.0f;
    desc.thickness = 0.0f;
    desc.convexEdgeThreshold = 4.0f;
    desc.flags = 0;
    return desc;
}

void Heightmap::CreateHeightfield()
{
    IPhysics* const physics = Seams::Get<IPhysics>();
    if (physics == nullptr || m_Heights.empty())
        return;
    if (m_Heightfield != nullptr)
    {
        // An existing heightfield is reloaded through the same pointer, not replaced by a second
        // one.
        UpdateHeightfield();
        return;
    }
    dynamic_array<uint32_t> samples(kMemTempAlloc);
    m_Heightfield = physics->CreateHeightField(BuildHeightfieldDesc(samples));
}

void Heightmap::UpdateHeightfield()
{
    IPhysics* const physics = Seams::Get<IPhysics>();
    // Creates nothing: before the heightfield is first made, edits change only the grid, and
    // creation later copies the grid as it then stands.
    if (m_Heightfield == nullptr || physics == nullptr)
        return;
    dynamic_array<uint32_t> samples(kMemTempAlloc);
    physics->ReloadHeightField(m_Heightfield, BuildHeightfieldDesc(samples));
}

PhysicsKit::HeightField* Heightmap::GetHeightfield()
{
    if (m_Heightfield == nullptr)
        CreateHeightfield();
    return m_Heightfield;
}

void Heightmap::AwakeAfterLoad()
{
    // The heightfield comes first because the shapes built next stand on it.
    CreateHeightfield();
    NotifyColliders();
}

void Heightmap::AddCollider(HeightmapCollider& collider)
{
    m_Colliders.PushBack(collider.GetHeightmapNode());
}

void Heightmap::NotifyColliders()
{
    // A collider's new shape takes it off the list and puts it back at the end: the walk goes
    // over the colliders as they were, each once.
    dynamic_array<HeightmapCollider*> colliders(kMemTempAlloc);
    // The copied pointers are used until the walk ends, so a CreateShape call must not destroy
    // another listed collider.
    for (ListNode<HeightmapCollider>* node = m_Colliders.Begin(); node != m_Colliders.End(); node = node->GetNext())
        colliders.push_back(node->GetOwner());
    for (HeightmapCollider* const collider : colliders)
        collider->CreateShape();
}
