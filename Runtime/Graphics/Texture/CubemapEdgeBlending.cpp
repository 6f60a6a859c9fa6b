/*
 * Hides the seams between the six faces of a cubemap by making the pixels that meet on a cube edge
 * or corner equal and fading the change into each face. Corners are averaged first, over three
 * faces; then each of the twelve edges is averaged over its two faces, without its end pixels, and
 * blended inward. Faces are interleaved float arrays changed in place. SmoothCubemapFaceImages
 * wraps this for images: it reads all six into the caller's buffers, blends, and writes them back.
 */
#include "Runtime/Graphics/Texture/CubemapEdgeBlending.h"

#include <algorithm>

#include "Runtime/Graphics/Texture/ImagePixels.h"

namespace
{
// Which cube corner each face corner belongs to: first and last pixel of row 0, first and last
// pixel of the last row.
const int kFaceCorners[6][4] = {{7, 6, 5, 4}, {2, 3, 0, 1}, {2, 6, 3, 7}, {1, 5, 0, 4}, {3, 7, 1, 5}, {6, 2, 4, 0}};

// The values matter: they index kEdgeNeighbours, and BlendSeam uses their sums to find the
// direction.
enum FaceEdge
{
    kEdgeFirstColumn = 0,
    kEdgeLastColumn = 1,
    kEdgeFirstRow = 2,
    kEdgeLastRow = 3
};

struct EdgeRef
{
    int face;
    int edge;
};

// The face edge each face edge meets.
const EdgeRef kEdgeNeighbours[6][4] = {
    {{4, 1}, {5, 0}, {2, 1}, {3, 1}}, {{5, 1}, {4, 0}, {2, 0}, {3, 0}}, {{1, 2}, {0, 2}, {5, 2}, {4, 2}},
    {{1, 3}, {0, 3}, {4, 3}, {5, 3}}, {{1, 1}, {0, 0}, {2, 3}, {3, 2}}, {{0, 1}, {1, 0}, {2, 2}, {3, 3}}};

// The twelve cube edges, each named from its first face.
const EdgeRef kCubeEdges[12] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1},
                                {1, 2}, {1, 3}, {4, 2}, {4, 3}, {5, 2}, {5, 3}};

struct FaceWalk
{
    float* face;
    int size;
    int components;

    float* Pixel(int row, int column) const { return face + (static_cast<long>(row) * size + column) * components; }

    // The pixel at position p along the edge, `inward` steps into the face.
    float* EdgePixel(int edge, int p, int inward) const
    {
        const int last = size - 1;
        switch (edge)
        {
            case kEdgeFirstColumn:
                return Pixel(p, inward);
            case kEdgeLastColumn:
                return Pixel(p, last - inward);
            case kEdgeFirstRow:
                return Pixel(inward, p);
            default:
                return Pixel(last - inward, p);
        }
    }
};

float Smoothstep(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

void AverageSixFaces(float* const faces[6], int components)
{
    for (int c = 0; c < components; ++c)
    {
        float sum = 0.0f;
        for (int face = 0; face < 6; ++face)
            sum += faces[face][c];
        const float mean = sum / 6.0f;
        for (int face = 0; face < 6; ++face)
            faces[face][c] = mean;
    }
}

void AverageCorners(float* const faces[6], int size, int components)
{
    float* members[8][3];
    int counts[8] = {};
    for (int face = 0; face < 6; ++face)
    {
        const FaceWalk walk = {faces[face], size, components};
        float* const corners[4] = {walk.Pixel(0, 0), walk.Pixel(0, size - 1), walk.Pixel(size - 1, 0),
                                   walk.Pixel(size - 1, size - 1)};
        for (int i = 0; i < 4; ++i)
        {
            // Each corner number occurs three times in kFaceCorners, so every list ends up with
            // exactly three pixels.
            const int corner = kFaceCorners[face][i];
            members[corner][counts[corner]++] = corners[i];
        }
    }
    for (int corner = 0; corner < 8; ++corner)
    {
        for (int c = 0; c < components; ++c)
        {
            const float value = (members[corner][0][c] + members[corner][1][c] + members[corner][2][c]) * 0.33333334f;
            for (float* pixel : members[corner])
                pixel[c] = value;
        }
    }
}

void BlendInward(const FaceWalk& walk, int edge, int p, int depth, int mode, int c, float before, float average)
{
    // Starts at 1 because the edge pixel already holds the average. At depth 4 the weights are
    // 0.75, 0.5 and 0.25, or about 0.84, 0.5 and 0.16 after Smoothstep.
    for (int k = 1; k < depth; ++k)
    {
        float t = static_cast<float>(depth - k) / static_cast<float>(depth);
        if (mode == kCubemapEdgeBlendSmoothToEdge || mode == kCubemapEdgeBlendSmoothToAverage)
            t = Smoothstep(t);
        float& v = walk.EdgePixel(edge, p, k)[c];
        // The edge modes shift v by the change the edge pixel got, which can leave the original
        // range: 0.2 with before 0.9, average 0.5 and t 0.75 becomes -0.1. The others pull v
        // towards the average and give 0.425.
        if (mode == kCubemapEdgeBlendLinearToEdge || mode == kCubemapEdgeBlendSmoothToEdge)
            v -= t * (before - average);
        else
            v -= t * (v - average);
    }
}

void BlendSeam(float* const faces[6], int size, int components, int mode, int width, const EdgeRef& first)
{
    const EdgeRef second = kEdgeNeighbours[first.face][first.edge];
    // Edge numbers that are equal or add up to 3 run in opposite directions along the cube edge;
    // at size 8, p = 1 then meets q = 6.
    const bool reversed = first.edge == second.edge || first.edge + second.edge == 3;
    const FaceWalk a = {faces[first.face], size, components};
    const FaceWalk b = {faces[second.face], size, components};
    // Half the face at most, so bands from opposite edges do not overlap. Bands of adjacent edges
    // do near the corners, where the order of kCubeEdges affects the result.
    const int depth = std::min(width, size / 2);
    // The end pixels are corners, averaged earlier. Inward blending never reaches a border pixel,
    // so finished seams stay equal.
    for (int p = 1; p <= size - 2; ++p)
    {
        const int q = reversed ? size - 1 - p : p;
        float* const pixelA = a.EdgePixel(first.edge, p, 0);
        float* const pixelB = b.EdgePixel(second.edge, q, 0);
        for (int c = 0; c < components; ++c)
        {
            // Kept because the edge pixels are overwritten before BlendInward needs their old
            // values.
            const float beforeA = pixelA[c];
            const float beforeB = pixelB[c];
            const float average = (beforeA + beforeB) * 0.5f;
            pixelA[c] = pixelB[c] = average;
            if (depth >= 2)
            {
                BlendInward(a, first.edge, p, depth, mode, c, beforeA, average);
                BlendInward(b, second.edge, q, depth, mode, c, beforeB, average);
            }
        }
    }
}
}

void BlendCubemapFaceEdges(float* const faces[6], int size, int components, int mode, int width)
{
    if (mode == kCubemapEdgeBlendNone || width == 0 || size < 1)
        return;
    // At size 1 the four corners of a face are one pixel, so corner groups would overwrite each
    // other.
    if (size == 1)
    {
        AverageSixFaces(faces, components);
        return;
    }
    AverageCorners(faces, size, components);
    // At size 2 each pixel is a corner, so no edge pixels remain.
    if (size < 3)
        return;
    for (const EdgeRef& edge : kCubeEdges)
        BlendSeam(faces, size, components, mode, width, edge);
}

void SmoothCubemapFaceImages(const ImageRef faces[6], int width, float* const buffers[6])
{
    // Taken from the first face for all six, which must be square and equally large; each buffer
    // needs size * size * 4 floats.
    const int size = faces[0].GetWidth();
    for (int face = 0; face < 6; ++face)
    {
        const ImageRef& image = faces[face];
        float* out = buffers[face];
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x, out += 4)
            {
                const ColorRGBA32 color = GetPixel32FromImage(image.GetImageData(), image.GetWidth(),
                                                              image.GetHeight(), image.GetFormat(), true, x, y);
                out[0] = color.r / 255.0f;
                out[1] = color.g / 255.0f;
                out[2] = color.b / 255.0f;
                out[3] = color.a / 255.0f;
            }
        }
    }
    // All six faces must be loaded by now, since a seam changes both of its sides. This mode only
    // moves values towards averages, so they stay within 0 to 1.
    BlendCubemapFaceEdges(buffers, size, 4, kCubemapEdgeBlendSmoothToAverage, width);
    for (int face = 0; face < 6; ++face)
    {
        const float* in = buffers[face];
        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x, in += 4)
                SetPixelInImage(faces[face], x, y, true, ColorRGBAf(in[0], in[1], in[2], in[3]));
        }
    }
}
