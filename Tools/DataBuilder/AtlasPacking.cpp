#include "Tools/DataBuilder/AtlasPacking.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "Runtime/Graphics/Image/ImageRef.h"

namespace
{
// The shelves of a page, filled in the order given; false when they do not fit it.
bool PlaceOnShelves(std::vector<AtlasPackedRect>& rects, const std::vector<size_t>& order, int gap, int width, int height)
{
    int shelfX = gap;
    int shelfY = gap;
    int shelfHeight = 0;
    for (const size_t index : order)
    {
        AtlasPackedRect& rect = rects[index];
        if (rect.width + 2 * gap > width)
            return false;
        if (shelfX + rect.width + gap > width)
        {
            shelfY += shelfHeight + gap;
            shelfX = gap;
            shelfHeight = 0;
        }
        if (shelfY + rect.height + gap > height)
            return false;
        rect.x = shelfX;
        rect.y = shelfY;
        shelfX += rect.width + gap;
        shelfHeight = std::max(shelfHeight, rect.height);
    }
    return true;
}

// The page shapes in the order they are tried, as powers of two of width and height.
std::vector<std::pair<int, int>> PageShapes(int maxSide)
{
    int maxPower = 0;
    while ((2 << maxPower) <= maxSide)
        ++maxPower;
    std::vector<std::pair<int, int>> shapes;
    for (int w = 0; w <= maxPower; ++w)
    {
        for (int h = 0; h <= maxPower; ++h)
            shapes.emplace_back(w, h);
    }
    std::stable_sort(shapes.begin(), shapes.end(), [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
        if (a.first + a.second != b.first + b.second)
            return a.first + a.second < b.first + b.second;
        if (std::abs(a.first - a.second) != std::abs(b.first - b.second))
            return std::abs(a.first - a.second) < std::abs(b.first - b.second);
        return a.first > b.first;
    });
    return shapes;
}
}

AtlasPackedPage PackAtlasPage(const std::vector<AtlasPackedRect>& rects, int gap, int maxSide)
{
    std::vector<size_t> order(rects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&rects](size_t a, size_t b) { return rects[a].height > rects[b].height; });
    AtlasPackedPage page;
    page.rects = rects;
    for (const auto& [widthPower, heightPower] : PageShapes(maxSide))
    {
        if (PlaceOnShelves(page.rects, order, gap, 1 << widthPower, 1 << heightPower))
        {
            page.width = 1 << widthPower;
            page.height = 1 << heightPower;
            return page;
        }
    }
    page.rects = rects;
    return page;
}

void CopyPictureWithBorder(const ImageRef& page, const ImageRef& picture, int x, int y)
{
    // One-texel shifts lay the border: the diagonal ones for the corners first, then the edges
    // over them, then the picture itself.
    constexpr int kShifts[9][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}, {0, 0}};
    for (const auto& [dx, dy] : kShifts)
    {
        ImageRef region;
        ClipImageRef(region, page, x + dx, y + dy, picture.GetWidth(), picture.GetHeight());
        BlitImage(region, picture, 0);
    }
}
