#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/KitMemory.h"

class btHeightfieldTerrainShape;

namespace PhysicsKit
{
// One sample of a height field: its height and the materials of the two triangles of the cell
// it starts, with the cell's diagonal flag.
struct HeightFieldSample
{
    int16_t height;
    uint8_t materialIndex0 : 7;
    uint8_t tessellationFlag : 1;
    uint8_t materialIndex1 : 7;
    uint8_t unused : 1;
};
static_assert(sizeof(HeightFieldSample) == 4, "a height-field sample is 4 bytes");

// A grid of rowCount x columnCount samples, row by row, sampleStrideBytes apart.
struct HeightFieldDesc
{
    uint32_t rowCount = 0;
    uint32_t columnCount = 0;
    uint32_t sampleStrideBytes = 0;
    const void* samples = nullptr;
    float verticalExtent = 0.0f;  // how far below (negative) or above the surface counts as inside
    float thickness = 0.0f;
    float convexEdgeThreshold = 0.0f;
    uint32_t flags = 0;

    // At least 2 x 2 samples, the samples given and a stride that holds one.
    bool IsValid() const;
};

// The kit's own copy of a height field's samples under a Bullet height-field shape of one unit
// per sample and one per height step; shapes scale it.
class HeightField
{
public:
    explicit HeightField(const HeightFieldDesc& desc);
    ~HeightField();
    HeightField(const HeightField&) = delete;
    HeightField& operator=(const HeightField&) = delete;

    uint32_t GetRowCount() const { return m_RowCount; }
    uint32_t GetColumnCount() const { return m_ColumnCount; }
    const HeightFieldSample& GetSample(uint32_t row, uint32_t column) const
    {
        return m_Samples[static_cast<size_t>(row) * m_ColumnCount + column];
    }
    float GetVerticalExtent() const { return m_VerticalExtent; }
    float GetThickness() const { return m_Thickness; }
    btHeightfieldTerrainShape& GetBulletShape() const { return *m_Shape; }

private:
    uint32_t m_RowCount;
    uint32_t m_ColumnCount;
    float m_VerticalExtent;
    float m_Thickness;
    KitVector<HeightFieldSample> m_Samples;
    // The heights alone, column by column within each row, as Bullet reads them.
    KitVector<int16_t> m_Heights;
    KitPtr<btHeightfieldTerrainShape> m_Shape;
};
}
