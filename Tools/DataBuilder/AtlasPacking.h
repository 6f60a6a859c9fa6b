#pragma once

#include <vector>

class ImageRef;

// Places rectangles on one texture page in shelves, tallest first: the page is the smallest of
// power-of-two sides (each up to maxSide texels, the squarer and then the wider first among
// pages of one area) that holds them all, with `gap` texels between any two rectangles and
// between a rectangle and the page's edge.
struct AtlasPackedRect
{
    int width = 0;   // given, in texels
    int height = 0;  // given
    int x = 0;       // placed, from the page's lower-left corner
    int y = 0;
};

struct AtlasPackedPage
{
    int width = 0;  // 0: the rectangles do not fit a page of maxSide
    int height = 0;
    std::vector<AtlasPackedRect> rects;  // in the order given
};

AtlasPackedPage PackAtlasPage(const std::vector<AtlasPackedRect>& rects, int gap, int maxSide);

// Copies the picture onto the page with its lower-left texel at (x, y), and its edge texels once
// more around it, so that filtering at its edge reads nothing of its neighbours. The page needs
// one texel of room on every side.
void CopyPictureWithBorder(const ImageRef& page, const ImageRef& picture, int x, int y);
