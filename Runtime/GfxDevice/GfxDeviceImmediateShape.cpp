/*
 * Draws one of two solids around a point through the immediate-mode calls: shape 0 is a cube sent
 * as quads, shape 1 a dodecahedron sent as triangles. Constant tables hold the corners relative to
 * the centre, and ImmediateShape scales and shifts them into one begin/end pair. In both solids
 * the faces lie at distance size from the centre.
 */
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Sign triples of the cube's 24 corners, four per face.
const signed char kCubeCorners[24][3] = {
    {+1, -1, -1}, {-1, -1, -1}, {-1, +1, -1}, {+1, +1, -1},  //
    {-1, -1, +1}, {+1, -1, +1}, {+1, +1, +1}, {-1, +1, +1},  //
    {-1, +1, -1}, {-1, -1, -1}, {-1, -1, +1}, {-1, +1, +1},  //
    {+1, -1, -1}, {+1, +1, -1}, {+1, +1, +1}, {+1, -1, +1},  //
    {-1, -1, -1}, {+1, -1, -1}, {+1, -1, +1}, {-1, -1, +1},  //
    {+1, +1, -1}, {-1, +1, -1}, {-1, +1, +1}, {+1, +1, +1},
};

// Corner directions of a regular dodecahedron and its twelve pentagons.
const float kDodecahedronCorners[20][3] = {
    {0.607f, 0.0f, 0.795f},    {0.188f, 0.577f, 0.795f},   {-0.491f, 0.357f, 0.795f}, {-0.491f, -0.357f, 0.795f},
    {0.188f, -0.577f, 0.795f}, {0.982f, 0.0f, 0.188f},     {0.795f, 0.577f, -0.188f}, {0.304f, 0.934f, 0.188f},
    {-0.304f, 0.934f, -0.188f}, {-0.795f, 0.577f, 0.188f}, {-0.982f, 0.0f, -0.188f},  {-0.795f, -0.577f, 0.188f},
    {-0.304f, -0.934f, -0.188f}, {0.304f, -0.934f, 0.188f}, {0.795f, -0.577f, -0.188f}, {0.491f, 0.357f, -0.795f},
    {-0.188f, 0.577f, -0.795f}, {-0.607f, 0.0f, -0.795f},  {-0.188f, -0.577f, -0.795f}, {0.491f, -0.357f, -0.795f},
};

// Each row walks one pentagon's rim in order, which the triangle fan in ImmediateShape relies on.
// The numbers index kDodecahedronCorners, whose entries have a length of about 1.
const unsigned char kDodecahedronFaces[12][5] = {
    {0, 1, 2, 3, 4},     {0, 5, 6, 7, 1},     {1, 7, 8, 9, 2},     {2, 9, 10, 11, 3},
    {3, 11, 12, 13, 4},  {4, 13, 14, 5, 0},   {15, 16, 8, 7, 6},   {16, 17, 10, 9, 8},
    {17, 18, 12, 11, 10}, {18, 19, 14, 13, 12}, {19, 15, 6, 5, 14}, {15, 19, 18, 17, 16},
};

// The circumradius of a dodecahedron whose inscribed sphere has radius 1.
const float kDodecahedronScale = 1.258408f;
}

void GfxDevice::ImmediateShape(float x, float y, float z, float size, int shape)
{
    // Rejected before the first immediate call, so an unknown shape leaves no primitive open.
    if (shape != 0 && shape != 1)
    {
        LogStringToConsole("Unknown ImmediateShape", 0, __FILE__, __LINE__, kError | kFatal | kReportBug);
        return;
    }
    ImmediateNormal(0.0f, 0.0f, 0.0f);
    if (shape == 0)
    {
        ImmediateBegin(kImmediateQuads);
        // The signs are multiplied by size, so size is half the cube's side: x = 5 and size = 2
        // give corners at 3 and 7.
        for (const signed char* corner : kCubeCorners)
            ImmediateVertex(x + corner[0] * size, y + corner[1] * size, z + corner[2] * size);
        ImmediateEnd();
        return;
    }
    // For size 2 the corners lie about 2.517 from the centre, which puts the middle of each face
    // at 2.
    const float k = size * kDodecahedronScale;
    ImmediateBegin(kImmediateTriangles);
    for (const unsigned char* face : kDodecahedronFaces)
    {
        // Splits the pentagon into three triangles that share its first corner: rim positions
        // 0-1-2, 0-2-3 and 0-3-4.
        for (int fan = 1; fan <= 3; ++fan)
        {
            for (const int corner : {face[0], face[fan], face[fan + 1]})
            {
                const float* d = kDodecahedronCorners[corner];
                ImmediateVertex(x + k * d[0], y + k * d[1], z + k * d[2]);
            }
        }
    }
    ImmediateEnd();
}
