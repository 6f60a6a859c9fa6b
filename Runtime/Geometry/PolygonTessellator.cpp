/*
 * Collects contours and turns them into indexed convex polygons with the GLU tessellator.
 * tessAddContour copies points into the tessellator object; tessTesselate then feeds them to GLU,
 * whose callbacks write triangle corners and newly made vertices back into the same object.
 * CollectTriangles welds equal positions into the output vertex list, and for element sizes above
 * 3 the triangles are merged into larger polygons. The getters read the result of the latest run,
 * so they are useful only after tessTesselate has returned 1.
 */
#include "Runtime/Geometry/PolygonTessellator.h"

#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <unordered_map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Geometry/ConvexPolygonMerge.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

// The inputs, contour ends and badInput outlive a run; everything else is cleared at the start of
// the next one.
struct PolygonTessellator
{
    dynamic_array<Vector2f> inputs{kMemGeometry};
    // For each contour the index one past its last point in inputs: contours of 4 and 3 points
    // give 4 and 7, so the second one covers points 4 to 6.
    dynamic_array<int> contourEnds{kMemGeometry};
    // Stays set once a contour is refused, and every later tessTesselate on this object then
    // returns 0.
    bool badInput = false;

    // One run: the vertices the tessellator made at crossings and merges, and the corners of
    // its triangles as vertex ids (inputs first, then the made ones).
    dynamic_array<Vector2f> created{kMemGeometry};
    dynamic_array<int> corners{kMemGeometry};
    GLenum error = 0;

    // x and y alternate, two floats per vertex.
    dynamic_array<float> vertices{kMemGeometry};
    dynamic_array<int> elements{kMemGeometry};
    int vertexCount = 0;
    int elementCount = 0;
};

namespace
{
struct GluTessDeleter
{
    void operator()(GLUtesselator* tess) const { gluDeleteTess(tess); }
};
typedef std::unique_ptr<GLUtesselator, GluTessDeleter> GluTess;

// Maps a PositionKey to the index of its output vertex.
typedef std::unordered_map<uint64_t, int, std::hash<uint64_t>, std::equal_to<uint64_t>,
                           stl_allocator<std::pair<const uint64_t, int>, kMemSTL>>
    PositionIndices;

// Vertex ids travel through the tessellator as its opaque vertex data, offset so none is null.
void* IdToData(size_t id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id) + 1); }
int DataToId(void* data) { return static_cast<int>(reinterpret_cast<uintptr_t>(data) - 1); }

// An edge-flag callback makes the tessellator emit separate triangles only.
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

// Only separate triangles arrive, so each three consecutive corners form one.
void GLAPIENTRY OnVertex(void* vertexData, void* polygonData)
{
    static_cast<PolygonTessellator*>(polygonData)->corners.push_back(DataToId(vertexData));
}

void GLAPIENTRY OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** outData, void* polygonData)
{
    PolygonTessellator& tess = *static_cast<PolygonTessellator*>(polygonData);
    *outData = IdToData(tess.inputs.size() + tess.created.size());
    // The id above was taken from the sizes before this push, so it names the vertex added here:
    // with 8 inputs the first made vertex is 8, the next 9. The source vertices and weights go
    // unused because a vertex carries nothing but its position.
    tess.created.push_back(Vector2f(static_cast<float>(coords[0]), static_cast<float>(coords[1])));
}

void GLAPIENTRY OnError(GLenum error, void* polygonData)
{
    PolygonTessellator& tess = *static_cast<PolygonTessellator*>(polygonData);
    // The first error is kept for the log; later ones are ignored.
    if (tess.error == 0)
        tess.error = error;
}

template<class Callback>
void SetCallback(GLUtesselator* tess, GLenum which, Callback callback)
{
    gluTessCallback(tess, which, reinterpret_cast<_GLUfuncptr>(callback));
}

// Runs GLU once over all contours with a tessellator of its own. Results reach the caller through
// tess.corners and tess.created; false means they must not be used.
bool RunGlu(PolygonTessellator& tess, int windingRule, const float* normal)
{
    GluTess glu(gluNewTess());
    if (glu == nullptr)
    {
        ErrorString("Polygon tessellation: could not create a tessellator");
        return false;
    }
    gluTessProperty(glu.get(), GLU_TESS_WINDING_RULE,
                    windingRule == kTessWindingOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    // Giving a normal in both cases stops GLU from deriving one from the contours, whose direction
    // would then depend on their winding. With +z the triangles come out counter-clockwise.
    if (normal != nullptr)
        gluTessNormal(glu.get(), normal[0], normal[1], normal[2]);
    else
        gluTessNormal(glu.get(), 0.0, 0.0, 1.0);
    SetCallback(glu.get(), GLU_TESS_EDGE_FLAG_DATA, &OnEdgeFlag);
    SetCallback(glu.get(), GLU_TESS_VERTEX_DATA, &OnVertex);
    SetCallback(glu.get(), GLU_TESS_COMBINE_DATA, &OnCombine);
    SetCallback(glu.get(), GLU_TESS_ERROR_DATA, &OnError);

    // The tessellator may keep pointers to the coordinates until the polygon ends.
    dynamic_array<GLdouble> coordinates(tess.inputs.size() * 3, kMemGeometry);
    for (size_t i = 0; i < tess.inputs.size(); ++i)
    {
        coordinates[i * 3] = tess.inputs[i].x;
        coordinates[i * 3 + 1] = tess.inputs[i].y;
        coordinates[i * 3 + 2] = 0.0;
    }

    // The pointer passed here comes back as polygonData in each of the callbacks.
    gluTessBeginPolygon(glu.get(), &tess);
    size_t begin = 0;
    for (const int end : tess.contourEnds)
    {
        gluTessBeginContour(glu.get());
        for (size_t i = begin; i < size_t(end); ++i)
            gluTessVertex(glu.get(), &coordinates[i * 3], IdToData(i));
        gluTessEndContour(glu.get());
        begin = size_t(end);
    }
    gluTessEndPolygon(glu.get());

    // GLU reports failure only through OnError, so the outcome is known once the polygon has
    // ended.
    if (tess.error != 0)
    {
        ErrorString(FormatString("Polygon tessellation failed: %s",
                                 reinterpret_cast<const char*>(gluErrorString(tess.error))).c_str());
        return false;
    }
    return true;
}

// Packs the bits of x into the upper half and those of y into the lower, so only exactly equal
// positions share a key; there is no tolerance. (1, 0) gives 0x3F80000000000000.
uint64_t PositionKey(const Vector2f& position)
{
    // Both zeros are one position.
    const float x = position.x == 0.0f ? 0.0f : position.x;
    const float y = position.y == 0.0f ? 0.0f : position.y;
    uint32_t bitsX, bitsY;
    std::memcpy(&bitsX, &x, sizeof(bitsX));
    std::memcpy(&bitsY, &y, sizeof(bitsY));
    return uint64_t(bitsX) << 32 | bitsY;
}

// Ids below the input count are caller points, the rest index the made vertices after subtracting
// that count.
Vector2f CornerPosition(const PolygonTessellator& tess, int id)
{
    const size_t inputCount = tess.inputs.size();
    return size_t(id) < inputCount ? tess.inputs[id] : tess.created[id - inputCount];
}

// Output vertices are the distinct positions of the triangles that cover area, in order of first
// use; triangles of no area are dropped.
void CollectTriangles(PolygonTessellator& tess, dynamic_array<int>& triangles)
{
    PositionIndices byPosition;
    dynamic_array<Vector2f> positions(kMemGeometry);
    for (size_t t = 0; t + 2 < tess.corners.size(); t += 3)
    {
        const Vector2f a = CornerPosition(tess, tess.corners[t]);
        const Vector2f b = CornerPosition(tess, tess.corners[t + 1]);
        const Vector2f c = CornerPosition(tess, tess.corners[t + 2]);
        // A product of two floats is exact in double, so a thin triangle is not lost to rounding
        // or underflow in the multiplication. Corners (0, 0), (1, 1), (2, 2) give 1 * 2 - 1 * 2 =
        // 0 and are skipped before any of them becomes an output vertex.
        if (double(b.x - a.x) * double(c.y - a.y) - double(b.y - a.y) * double(c.x - a.x) == 0.0)
            continue;
        for (const Vector2f& position : {a, b, c})
        {
            // For a known position emplace changes nothing and returns the existing entry, so two
            // triangles sharing an edge yield 4 vertices and 6 indices.
            const auto inserted = byPosition.emplace(PositionKey(position), int(positions.size()));
            if (inserted.second)
                positions.push_back(position);
            triangles.push_back(inserted.first->second);
        }
    }
    for (const Vector2f& position : positions)
    {
        tess.vertices.push_back(position.x);
        tess.vertices.push_back(position.y);
    }
    tess.vertexCount = int(positions.size());
}

// Logs the first failed check only.
bool CheckArguments(const PolygonTessellator& tess, int windingRule, int elementType, int polySize, int vertexSize)
{
    if (windingRule != kTessWindingOdd && windingRule != kTessWindingNonZero)
        ErrorString(FormatString("Polygon tessellation: unsupported winding rule %d", windingRule).c_str());
    else if (elementType != kTessPolygons)
        ErrorString(FormatString("Polygon tessellation: unsupported element type %d", elementType).c_str());
    else if (polySize < 3)
        ErrorString(FormatString("Polygon tessellation: polygon size %d is below 3", polySize).c_str());
    else if (vertexSize != 2)
        ErrorString(FormatString("Polygon tessellation: unsupported vertex size %d", vertexSize).c_str());
    else if (tess.badInput)
        ErrorString("Polygon tessellation: a contour was refused");
    else
        return true;
    return false;
}
}

PolygonTessellatorPtr tessNewTess()
{
    return PolygonTessellatorPtr(TAMSO_NEW(PolygonTessellator, kMemGeometry)());
}

void PolygonTessellatorDeleter::operator()(PolygonTessellator* tess) const
{
    TAMSO_DELETE(tess, kMemGeometry);
}

void tessAddContour(PolygonTessellator* tess, int size, const void* pointer, int stride, int count)
{
    // An empty contour is ignored and does not count as bad input.
    if (count <= 0)
        return;
    if (size != 2 || pointer == nullptr || stride < int(sizeof(float) * 2))
    {
        ErrorString(FormatString("Polygon tessellation: refused a contour of %d coordinates with stride %d", size, stride).c_str());
        tess->badInput = true;
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(pointer);
    for (int i = 0; i < count; ++i, bytes += stride)
    {
        Vector2f position;
        // Copied bytewise because a caller's stride need not keep the floats aligned.
        std::memcpy(&position, bytes, sizeof(position));
        if (!std::isfinite(position.x) || !std::isfinite(position.y))
        {
            ErrorString("Polygon tessellation: refused a contour with a coordinate that is not a finite number");
            tess->badInput = true;
            // Drops the points already taken from this contour. If earlier contours end at 4 and
            // the third point here is bad, inputs shrinks from 6 back to 4.
            tess->inputs.resize_uninitialized(tess->contourEnds.empty() ? 0 : size_t(tess->contourEnds.back()));
            return;
        }
        tess->inputs.push_back(position);
    }
    tess->contourEnds.push_back(int(tess->inputs.size()));
}

// The contours are kept, so another call can tessellate them again with other settings. Old
// results are cleared before the checks, which leaves empty output after refused arguments.
// Success with no elements is possible, for instance without contours.
int tessTesselate(PolygonTessellator* tess, int windingRule, int elementType, int polySize, int vertexSize,
                  const float* normal)
{
    tess->created.clear();
    tess->corners.clear();
    tess->error = 0;
    tess->vertices.clear();
    tess->elements.clear();
    tess->vertexCount = 0;
    tess->elementCount = 0;
    if (!CheckArguments(*tess, windingRule, elementType, polySize, vertexSize) || !RunGlu(*tess, windingRule, normal))
        return 0;

    dynamic_array<int> triangles(kMemGeometry);
    CollectTriangles(*tess, triangles);
    const int triangleCount = int(triangles.size() / 3);
    // Triangles already have the element layout for size 3, so the list is handed over without
    // copying.
    if (polySize == 3)
    {
        tess->elements.swap(triangles);
        tess->elementCount = triangleCount;
    }
    else
    {
        const Vector2f* positions = reinterpret_cast<const Vector2f*>(tess->vertices.data());
        tess->elementCount =
            MergeTrianglesIntoConvexPolygons(positions, triangles.data(), triangleCount, polySize, tess->elements);
    }
    return 1;
}

// The pointer is good until the next run or the end of the tessellator.
const float* tessGetVertices(const PolygonTessellator* tess)
{
    return tess->vertices.data();
}

int tessGetVertexCount(const PolygonTessellator* tess)
{
    return tess->vertexCount;
}

const int* tessGetElements(const PolygonTessellator* tess)
{
    return tess->elements.data();
}

int tessGetElementCount(const PolygonTessellator* tess)
{
    return tess->elementCount;
}
