#pragma once

// Tessellation of planar polygons given as contours: the regions inside by the winding rule
// come out as polygons over a shared vertex list. Triangles are the system GLU tessellator's;
// larger element sizes merge neighbouring triangles into convex polygons. Every element is
// counter-clockwise (positive area with x right and y up); unused slots of an element are -1.

#include <memory>

struct PolygonTessellator;

// The owner of a tessellator.
struct PolygonTessellatorDeleter
{
    void operator()(PolygonTessellator* tess) const;
};
typedef std::unique_ptr<PolygonTessellator, PolygonTessellatorDeleter> PolygonTessellatorPtr;

enum TessWindingRule
{
    kTessWindingOdd = 0,
    kTessWindingNonZero = 1
};

enum TessElementType
{
    kTessPolygons = 0
};

// A tessellator that allocates with the engine's labelled memory.
PolygonTessellatorPtr tessNewTess();

// Adds a closed contour of count vertices, size (2) coordinates each, stride bytes apart.
void tessAddContour(PolygonTessellator* tess, int size, const void* pointer, int stride, int count);

// Tessellates the contours added so far into elements of at most polySize (3 or more)
// vertices, vertexSize (2) floats each. A null normal means the xy-plane seen from +z.
// 1 on success; 0, with the reason logged, on bad arguments or input.
int tessTesselate(PolygonTessellator* tess, int windingRule, int elementType, int polySize, int vertexSize,
                  const float* normal);

const float* tessGetVertices(const PolygonTessellator* tess);
int tessGetVertexCount(const PolygonTessellator* tess);
// polySize vertex indices per element.
const int* tessGetElements(const PolygonTessellator* tess);
int tessGetElementCount(const PolygonTessellator* tess);
