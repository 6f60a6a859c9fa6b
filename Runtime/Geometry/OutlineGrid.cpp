/*
 * Stores a bit per cell in 32-bit words and builds the grid of solid pixel corners that the
 * contour tracer works on. BuildOutlineGrid sizes the grid, decides which pixels are solid, lets
 * them grow by city-block distance when asked, and sets four corners for each. Set, Clear and Flip
 * check the bounds, so the spare bits of the last word stay clear, and FindFirstSet relies on that
 * to return only cells inside the grid.
 */
#include "Runtime/Geometry/OutlineGrid.h"

#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kMaximumSide = 65536;
}

OutlineGrid::OutlineGrid() : m_Words(kMemNewDelete)
{
}

void OutlineGrid::Resize(int width, int height)
{
    // One side of 0 or less empties both, so no cell passes Contains.
    m_Width = width > 0 && height > 0 ? width : 0;
    m_Height = width > 0 && height > 0 ? height : 0;
    m_Words.clear();
    // The word count rounds up: 5 x 7 cells need 35 bits and get 2 words.
    m_Words.resize_initialized((size_t(m_Width) * size_t(m_Height) + 31) / 32, 0u);
}

size_t OutlineGrid::BitIndex(int x, int y) const
{
    // Widened before multiplying, because the largest grid, 65537 x 65537, has more cells than an
    // int can count.
    return size_t(x) + size_t(y) * size_t(m_Width);
}

bool OutlineGrid::Test(int x, int y) const
{
    if (!Contains(x, y))
        return false;
    // In a grid 5 wide, cell (0, 7) is bit 35, which is bit 3 of word 1.
    const size_t bit = BitIndex(x, y);
    return (m_Words[bit / 32] >> (bit % 32) & 1u) != 0;
}

void OutlineGrid::Set(int x, int y)
{
    if (Contains(x, y))
        m_Words[BitIndex(x, y) / 32] |= 1u << (BitIndex(x, y) % 32);
}

void OutlineGrid::Clear(int x, int y)
{
    if (Contains(x, y))
        m_Words[BitIndex(x, y) / 32] &= ~(1u << (BitIndex(x, y) % 32));
}

void OutlineGrid::Flip(int x, int y)
{
    if (Contains(x, y))
        m_Words[BitIndex(x, y) / 32] ^= 1u << (BitIndex(x, y) % 32);
}

bool OutlineGrid::FindFirstSet(int& x, int& y) const
{
    for (size_t word = 0; word < m_Words.size(); ++word)
    {
        // __builtin_ctz is undefined for 0, so empty words must be skipped.
        if (m_Words[word] == 0)
            continue;
        const size_t bit = word * 32 + size_t(__builtin_ctz(m_Words[word]));
        x = int(bit % size_t(m_Width));
        y = int(bit / size_t(m_Width));
        return true;
    }
    return false;
}

namespace
{
// City-block distance of every pixel to the nearest solid one, in two sweeps; pixels with no solid
// pixel anywhere keep width + height.
dynamic_array<uint32_t> CityBlockDistances(const dynamic_array<uint8_t>& solid, int width, int height)
{
    dynamic_array<uint32_t> distance(solid.size(), kMemNewDelete);
    const uint32_t far = uint32_t(width) + uint32_t(height);
    // Reads only the pixels above and to the left, which this sweep has already written; the
    // second sweep adds the ways from below and from the right. In a 4 x 1 image with only x = 2
    // solid, the first sweep gives 5, 5, 0, 1 and the second 2, 1, 0, 1.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const size_t at = size_t(x) + size_t(y) * width;
            uint32_t value = 0;
            if (solid[at] == 0)
            {
                value = far;
                if (y > 0 && distance[at - width] + 1 < value)
                    value = distance[at - width] + 1;
                if (x > 0 && distance[at - 1] + 1 < value)
                    value = distance[at - 1] + 1;
            }
            distance[at] = value;
        }
    for (int y = height - 1; y >= 0; --y)
        for (int x = width - 1; x >= 0; --x)
        {
            const size_t at = size_t(x) + size_t(y) * width;
            if (y + 1 < height && distance[at + width] + 1 < distance[at])
                distance[at] = distance[at + width] + 1;
            if (x + 1 < width && distance[at + 1] + 1 < distance[at])
                distance[at] = distance[at + 1] + 1;
        }
    return distance;
}
}

void BuildOutlineGrid(OutlineGrid& grid, const ColorRGBA32* pixels, int width, int height, int32_t alphaTolerance,
                      int extrude)
{
    if (width < 0 || height < 0 || width > kMaximumSide || height > kMaximumSide ||
        (pixels == nullptr && width != 0 && height != 0))
    {
        // A refused image leaves an empty grid, so tracing finds no contour in it.
        ErrorString(FormatString("Sprite outline: refused a %d x %d pixel block", width, height).c_str());
        grid.Resize(0, 0);
        return;
    }
    // A row of n pixels has n + 1 corners.
    grid.Resize(width + 1, height + 1);
    const size_t pixelCount = size_t(width) * size_t(height);
    dynamic_array<uint8_t> solid(pixelCount, kMemNewDelete);
    for (size_t i = 0; i < pixelCount; ++i)
        solid[i] = uint32_t(pixels[i].a) > uint32_t(alphaTolerance) ? 1 : 0;

    if (extrude > 0 && pixelCount != 0)
    {
        const dynamic_array<uint32_t> distance = CityBlockDistances(solid, width, height);
        for (size_t i = 0; i < pixelCount; ++i)
            solid[i] = distance[i] <= uint32_t(extrude) ? 1 : 0;
    }

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (solid[size_t(x) + size_t(y) * width] == 0)
                continue;
            // Neighbouring pixels set their shared corners again without effect; pixels that touch
            // only diagonally still share one.
            grid.Set(x, y);
            grid.Set(x + 1, y);
            grid.Set(x, y + 1);
            grid.Set(x + 1, y + 1);
        }
}
