#pragma once

#include <cstdint>

#include "Platform/PhysicsKit/KitMemory.h"

class btCollisionShape;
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

// How the samples of a description are stored; the kit reads one format.
enum HeightFieldFormat
{
    kHeightFieldFormatS16TM = 1  // a 16-bit signed height and two 7-bit material indices
};

// A grid of rowCount x columnCount samples, row by row, sampleStrideBytes apart.
struct HeightFieldDesc
{
    uint32_t rowCount = 0;
    uint32_t columnCount = 0;
    HeightFieldFormat format = kHeightFieldFormatS16TM;
    uint32_t sampleStrideBytes = 0;
    const void* samples = nullptr;
    float verticalExtent = 0.0f;  // how far below (negative) or above the surface counts as inside
    float thickness = 0.0f;
    float convexEdgeThreshold = 0.0f;
    uint32_t flags = 0;

    // At least 2 x 2 samples and at most 2^31 - 1 of them, the kit's format, the samples given
    // and a stride that holds one.
    bool IsValid() const;
};

// New samples for a rectangle of a height field: rowCount x columnCount samples starting at
// (firstRow, firstColumn), the samples of a row back to back, rows rowStrideBytes apart.
struct HeightFieldRegion
{
    uint32_t firstRow = 0;
    uint32_t firstColumn = 0;
    uint32_t rowCount = 0;
    uint32_t columnCount = 0;
    uint32_t rowStrideBytes = 0;
    const void* samples = nullptr;

    // The samples given and a stride that holds a row; an empty rectangle is valid.
    bool IsValid() const;
};

// The kit's own copy of a height field's samples under a Bullet height-field shape of one unit
// per sample and one per height step; shapes make scaled geometries over the same heights.
// Every cell is split along its diagonal from (row, column) to (row + 1, column + 1). Bullet's grid runs along x from row to
// row and along z from column to column, y up: the kit keeps the heights transposed, the rows of
// one column back to back, as Bullet reads them.
class HeightField
{
public:
    // The description must be valid.
    explicit HeightField(const HeightFieldDesc& desc);
    ~HeightField();
    HeightField(const HeightField&) = delete;
    HeightField& operator=(const HeightField&) = delete;

    // Takes the size and samples of the description in place of the old ones, under a new Bullet
    // shape; shapes made over the old one must be made again. A description that is not valid is
    // reported and refused (false), the field left as it was.
    bool LoadFromDesc(const HeightFieldDesc& desc);
    // Replaces the samples of the region in place; the Bullet shape stays, its height range widened
    // to the new samples. A region that is not valid or leaves the grid is reported and refused
    // (false), nothing replaced.
    bool ReplaceSamples(const HeightFieldRegion& region);

    uint32_t GetRowCount() const { return m_RowCount; }
    uint32_t GetColumnCount() const { return m_ColumnCount; }
    const HeightFieldSample& GetSample(uint32_t row, uint32_t column) const
    {
        return m_Samples[static_cast<size_t>(row) * m_ColumnCount + column];
    }
    // The height Bullet reads for a sample.
    int16_t GetBulletHeight(uint32_t row, uint32_t column) const
    {
        return m_Heights[static_cast<size_t>(column) * m_RowCount + row];
    }
    float GetVerticalExtent() const { return m_VerticalExtent; }
    float GetThickness() const { return m_Thickness; }
    btHeightfieldTerrainShape& GetBulletShape() const { return *m_Shape; }
    // A new geometry over the heights, owned by the caller, with sample (row, column) at
    // (row x rowScale, height x heightScale, column x columnScale) from its origin. It reads the
    // heights in place: replaced samples show at once; after LoadFromDesc it must be made again.
    btCollisionShape* NewScaledGeometry(float rowScale, float heightScale, float columnScale) const;

private:
    void SetSample(uint32_t row, uint32_t column, const HeightFieldSample& sample);

    uint32_t m_RowCount = 0;
    uint32_t m_ColumnCount = 0;
    float m_VerticalExtent = 0.0f;
    float m_Thickness = 0.0f;
    KitVector<HeightFieldSample> m_Samples;
    // The heights alone, transposed: sample (row, column) at column x rowCount + row.
    KitVector<int16_t> m_Heights;
    KitPtr<btHeightfieldTerrainShape> m_Shape;
};
}
