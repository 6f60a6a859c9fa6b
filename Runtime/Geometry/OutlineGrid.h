#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Utilities/dynamic_array.h"

// A bit grid; cell (x, y) is bit x + y * width. Cells outside the grid read as clear and ignore
// changes.
class OutlineGrid
{
public:
    OutlineGrid();

    // All cells clear.
    void Resize(int width, int height);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    bool Test(int x, int y) const;
    void Set(int x, int y);
    void Clear(int x, int y);
    void Flip(int x, int y);
    // The first set cell in index order; false when every cell is clear.
    bool FindFirstSet(int& x, int& y) const;

private:
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_Width && y < m_Height; }
    size_t BitIndex(int x, int y) const;

    int m_Width = 0;
    int m_Height = 0;
    dynamic_array<uint32_t> m_Words;
};

// Fills the grid with the (width + 1) x (height + 1) pixel corners of the solid pixels of a
// width x height RGBA image, rows one after the other: a pixel is solid when its alpha is above
// the tolerance, both taken as unsigned (so a tolerance of 255 or more, or a negative one, leaves
// every pixel clear); extrude above 0 first grows the solid pixels to every pixel within that
// city-block distance; every solid pixel sets its four corners.
void BuildOutlineGrid(OutlineGrid& grid, const ColorRGBA32* pixels, int width, int height, int32_t alphaTolerance,
                      int extrude);
