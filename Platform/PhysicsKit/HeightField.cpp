/*
 * Keeps a grid of height samples and makes Bullet collision shapes that read it. SetSample writes
 * each sample twice, once as given and once as a bare height in Bullet's order, and the shapes
 * point at that second array instead of copying it. LoadFromDesc therefore drops the field's shape
 * before refilling the arrays, while ReplaceSamples writes in place and only widens the shape's
 * height range. NewScaledGeometry builds a separate shape over the same heights for each scale, so
 * the field has to outlive those geometries and must not be reloaded under them.
 */
#include "Platform/PhysicsKit/HeightField.h"

#include <algorithm>
#include <cstring>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "Platform/PhysicsKit/KitErrors.h"

namespace PhysicsKit
{
namespace
{
// Bullet's height-field shape whose height range can grow after the heights beneath it changed.
class GrowingHeightfieldShape final : public btHeightfieldTerrainShape
{
public:
    // The height scale of 1 keeps heights in raw sample units until a local scaling is set. Axis 1
    // makes y the vertical, so width runs along x and length along z.
    GrowingHeightfieldShape(int width, int length, const int16_t* heights, btScalar lowest, btScalar highest)
        : btHeightfieldTerrainShape(width, length, heights, 1.0f, lowest, highest, 1, PHY_SHORT, true)
    {
    }

    btScalar GetLowest() const { return m_minHeight; }
    btScalar GetHighest() const { return m_maxHeight; }

    // The range that holds both the old one and [lowest, highest]; the local origin stays at the
    // middle of the bounds, as the constructor places it.
    void Widen(btScalar lowest, btScalar highest)
    {
        // The range only grows: 0 to 100 widened by 20 to 120 becomes 0 to 120. A height outside
        // the range would lie outside the bounds that Bullet tests first.
        m_minHeight = std::min(m_minHeight, lowest);
        m_maxHeight = std::max(m_maxHeight, highest);
        m_localAabbMin.setY(m_minHeight);
        m_localAabbMax.setY(m_maxHeight);
        m_localOrigin = btScalar(0.5) * (m_localAabbMin + m_localAabbMax);
    }
};

// A scaled height-field shape moved so that its first sample, not the middle of its bounds,
// lies at the origin. The compound owns the height-field shape it holds.
class OffsetHeightFieldGeometry final : public btCompoundShape
{
public:
    // The compound stores a plain pointer to its child, so m_Field keeps the shape alive. One
    // child needs no bounding-volume tree, hence the false.
    OffsetHeightFieldGeometry(KitPtr<GrowingHeightfieldShape> field, const btVector3& offset)
        : btCompoundShape(false, 1), m_Field(std::move(field))
    {
        addChildShape(btTransform(btQuaternion::getIdentity(), offset), m_Field.get());
    }

private:
    KitPtr<GrowingHeightfieldShape> m_Field;
};
}

bool HeightFieldDesc::IsValid() const
{
    // The product is taken in 64 bits because 65536 by 65536 would wrap to 0 in 32. The cap keeps
    // the sample count within a signed 32-bit integer.
    return rowCount >= 2 && columnCount >= 2 && format == kHeightFieldFormatS16TM && samples != nullptr &&
           sampleStrideBytes >= sizeof(HeightFieldSample) && static_cast<uint64_t>(rowCount) * columnCount <= 0x7FFFFFFFu;
}

bool HeightFieldRegion::IsValid() const
{
    // An empty region is valid even with null samples, because nothing is read from it.
    if (rowCount == 0 || columnCount == 0)
        return true;
    return samples != nullptr && rowStrideBytes >= static_cast<uint64_t>(columnCount) * sizeof(HeightFieldSample);
}

HeightField::HeightField(const HeightFieldDesc& desc)
{
    LoadFromDesc(desc);
}

HeightField::~HeightField() = default;

bool HeightField::LoadFromDesc(const HeightFieldDesc& desc)
{
    // A refused description leaves the present samples and shape as they were.
    if (!desc.IsValid())
    {
        KIT_ERROR(kErrorInvalidParameter, "HeightField::LoadFromDesc: a height field needs 2 x 2 samples or more");
        return false;
    }
    // The old shape goes first: it reads the heights being replaced.
    m_Shape.reset();
    m_RowCount = desc.rowCount;
    m_ColumnCount = desc.columnCount;
    m_VerticalExtent = desc.verticalExtent;
    m_Thickness = desc.thickness;
    // Both arrays get their full size before the loop, since SetSample writes by index. The shape
    // made below keeps the address of m_Heights, which must not be resized while that shape
    // exists.
    m_Samples.assign(static_cast<size_t>(m_RowCount) * m_ColumnCount, HeightFieldSample{});
    m_Heights.assign(m_Samples.size(), 0);
    // Starting from the opposite extremes lets the first sample set both; a valid description has
    // at least four.
    int16_t lowest = INT16_MAX;
    int16_t highest = INT16_MIN;
    const uint8_t* source = static_cast<const uint8_t*>(desc.samples);
    for (uint32_t row = 0; row < m_RowCount; ++row)
        for (uint32_t column = 0; column < m_ColumnCount; ++column, source += desc.sampleStrideBytes)
        {
            HeightFieldSample sample;
            // Copied bytewise, because the stride may place samples at addresses not aligned for
            // the struct.
            std::memcpy(&sample, source, sizeof(sample));
            SetSample(row, column, sample);
            lowest = std::min(lowest, sample.height);
            highest = std::max(highest, sample.height);
        }
    m_Shape = MakeKitPtr<GrowingHeightfieldShape>(static_cast<int>(m_RowCount), static_cast<int>(m_ColumnCount),
                                                  m_Heights.data(), static_cast<btScalar>(lowest),
                                                  static_cast<btScalar>(highest));
    return true;
}

bool HeightField::ReplaceSamples(const HeightFieldRegion& region)
{
    // Summed in 64 bits: a first row of 0xFFFFFFFF plus one row would wrap to 0 and pass as
    // inside.
    const bool inside = static_cast<uint64_t>(region.firstRow) + region.rowCount <= m_RowCount &&
                        static_cast<uint64_t>(region.firstColumn) + region.columnCount <= m_ColumnCount;
    if (!region.IsValid() || !inside)
    {
        KIT_ERROR(kErrorInvalidParameter, "HeightField::ReplaceSamples: the region leaves the height field");
        return false;
    }
    if (region.rowCount == 0 || region.columnCount == 0)
        return true;
    int16_t lowest = INT16_MAX;
    int16_t highest = INT16_MIN;
    for (uint32_t i = 0; i < region.rowCount; ++i)
    {
        // Rows are rowStrideBytes apart, while the samples within a row are packed.
        const uint8_t* source = static_cast<const uint8_t*>(region.samples) + static_cast<size_t>(i) * region.rowStrideBytes;
        for (uint32_t j = 0; j < region.columnCount; ++j, source += sizeof(HeightFieldSample))
        {
            HeightFieldSample sample;
            std::memcpy(&sample, source, sizeof(sample));
            SetSample(region.firstRow + i, region.firstColumn + j, sample);
            lowest = std::min(lowest, sample.height);
            highest = std::max(highest, sample.height);
        }
    }
    // The new heights are already visible to the shape through m_Heights; only its range is left
    // to update. It is not narrowed when a peak is lowered, as that would need a scan of all
    // samples.
    static_cast<GrowingHeightfieldShape&>(*m_Shape).Widen(static_cast<btScalar>(lowest), static_cast<btScalar>(highest));
    return true;
}

btCollisionShape* HeightField::NewScaledGeometry(float rowScale, float heightScale, float columnScale) const
{
    // Needs a successful load first, since that is what makes m_Shape.
    const GrowingHeightfieldShape& own = static_cast<const GrowingHeightfieldShape&>(*m_Shape);
    KitPtr<GrowingHeightfieldShape> field = MakeKitPtr<GrowingHeightfieldShape>(
        static_cast<int>(m_RowCount), static_cast<int>(m_ColumnCount), m_Heights.data(), own.GetLowest(), own.GetHighest());
    // Scaling belongs to the shape, so each geometry gets its own instead of changing the field's.
    field->setLocalScaling(btVector3(rowScale, heightScale, columnScale));
    // Bullet centres the grid on the middle of its bounds.
    const btVector3 offset(btScalar(0.5) * static_cast<btScalar>(m_RowCount - 1) * rowScale,
                           btScalar(0.5) * (own.GetLowest() + own.GetHighest()) * heightScale,
                           btScalar(0.5) * static_cast<btScalar>(m_ColumnCount - 1) * columnScale);
    // With 3 rows at a row scale of 2 the x offset is 0.5 * 2 * 2 = 2, which moves Bullet's -2 to
    // 2 onto 0 to 4. The caller owns the returned geometry.
    return KitNew<OffsetHeightFieldGeometry>(std::move(field), offset);
}

// The two arrays are transposed: samples run along a row first, heights along a column, because
// rows are Bullet's width, which varies fastest. In a field of 3 rows and 4 columns, row 1, column
// 2 is sample 1 * 4 + 2 = 6 and height 2 * 3 + 1 = 7.
void HeightField::SetSample(uint32_t row, uint32_t column, const HeightFieldSample& sample)
{
    m_Samples[static_cast<size_t>(row) * m_ColumnCount + column] = sample;
    m_Heights[static_cast<size_t>(column) * m_RowCount + row] = sample.height;
}
}
