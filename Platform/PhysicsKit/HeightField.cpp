#include "Platform/PhysicsKit/HeightField.h"

#include <algorithm>
#include <cstring>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

namespace PhysicsKit
{
bool HeightFieldDesc::IsValid() const
{
    return rowCount >= 2 && columnCount >= 2 && samples != nullptr && sampleStrideBytes >= sizeof(HeightFieldSample) &&
           static_cast<uint64_t>(rowCount) * columnCount <= 0x7FFFFFFFu;
}

HeightField::HeightField(const HeightFieldDesc& desc)
    : m_RowCount(desc.rowCount),
      m_ColumnCount(desc.columnCount),
      m_VerticalExtent(desc.verticalExtent),
      m_Thickness(desc.thickness),
      m_Samples(static_cast<size_t>(desc.rowCount) * desc.columnCount),
      m_Heights(m_Samples.size())
{
    int16_t lowest = 0;
    int16_t highest = 0;
    for (size_t i = 0; i < m_Samples.size(); ++i)
    {
        std::memcpy(&m_Samples[i], static_cast<const uint8_t*>(desc.samples) + i * desc.sampleStrideBytes, sizeof(HeightFieldSample));
        m_Heights[i] = m_Samples[i].height;
        lowest = i == 0 ? m_Heights[i] : std::min(lowest, m_Heights[i]);
        highest = i == 0 ? m_Heights[i] : std::max(highest, m_Heights[i]);
    }
    // Bullet's grid runs along x for a row's columns and along z from row to row, y up.
    m_Shape = MakeKitPtr<btHeightfieldTerrainShape>(static_cast<int>(m_ColumnCount), static_cast<int>(m_RowCount),
                                                    m_Heights.data(), 1.0f, static_cast<btScalar>(lowest),
                                                    static_cast<btScalar>(highest), 1, PHY_SHORT, false);
}

HeightField::~HeightField() = default;
}
