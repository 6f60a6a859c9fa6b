/*
 * Builds simple shapes as positions, normals, uvs and triangle indices, and loads such geometry
 * into a Mesh. The shape functions append vertices through AddVertex and join them by index; round
 * bodies describe their profile as LatheRows for AddLathe to sweep, while the two
 * icosahedron-based shapes start from UnitIcosahedron and are scaled so that the unit sphere fits
 * inside. Vertices are shared where shading runs smoothly and repeated where a normal or uv has to
 * break. FillMesh takes finished geometry, because the tangents it adds are derived from the
 * triangles and uvs.
 */
#include "Tools/DataBuilder/PrimitiveMeshes.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>

#include "Runtime/Mesh/Mesh.h"

// Triangles are wound so that (b - a) x (c - a) points out of the shape: clockwise seen from
// outside with y up, x right and z forward, the device's front faces.

namespace
{
const float kPi = 3.14159265358979f;

void AddTriangle(PrimitiveGeometry& g, uint32_t a, uint32_t b, uint32_t c)
{
    g.triangles.insert(g.triangles.end(), {a, b, c});
}

// Keeps the three arrays equally long, which matters because one index addresses all of them and
// FillMesh passes the position count for each. Returns the new vertex's index.
uint32_t AddVertex(PrimitiveGeometry& g, const Vector3f& position, const Vector3f& normal, const Vector2f& uv)
{
    g.positions.push_back(position);
    g.normals.push_back(normal);
    g.uv.push_back(uv);
    return static_cast<uint32_t>(g.positions.size() - 1);
}

// The quad (a, b, c, d) as two triangles, a to d going round so that the normal points out.
void AddQuad(PrimitiveGeometry& g, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    AddTriangle(g, a, b, c);
    AddTriangle(g, a, c, d);
}

// Rows of vertices around the y axis, one per (height, radius) pair, joined into bands; rows of
// radius 0 are poles, whose band keeps one triangle per segment. Normals come from the caller.
struct LatheRow
{
    float y;
    float radius;
    float normalY;     // the normal's y; its horizontal part points outwards
    // Together with normalY this should form a unit vector, as AddLathe writes the normal without
    // normalizing it.
    float normalRadius;
    float v;
};

// Rows must run from top to bottom: the winding takes row r as the upper one, and reversed rows
// would turn the faces inwards.
void AddLathe(PrimitiveGeometry& g, const std::vector<LatheRow>& rows, int segments)
{
    const uint32_t first = static_cast<uint32_t>(g.positions.size());
    for (const LatheRow& row : rows)
    {
        // The <= gives each row one vertex more than it has segments, 25 for 24. The last repeats
        // the first one's position but has u 0 instead of 1, so the texture does not run backwards
        // across the closing segment.
        for (int s = 0; s <= segments; ++s)
        {
            const float angle = 2.0f * kPi * float(s) / float(segments);
            const float x = std::cos(angle);
            const float z = std::sin(angle);
            AddVertex(g, Vector3f(row.radius * x, row.y, row.radius * z),
                      Vector3f(row.normalRadius * x, row.normalY, row.normalRadius * z),
                      Vector2f(1.0f - float(s) / float(segments), row.v));
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (size_t r = 0; r + 1 < rows.size(); ++r)
    {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s)
        {
            // With 24 segments the stride is 25, so segment 3 of row 2 starts at first + 53 and
            // the vertex below it is first + 78.
            const uint32_t upper = first + static_cast<uint32_t>(r) * stride + s;
            const uint32_t lower = upper + stride;
            // Going round the y axis with growing angle, upper row above the lower one.
            if (rows[r].radius != 0.0f)
                AddTriangle(g, upper, upper + 1, lower + 1);
            // At a pole two corners of this triangle would coincide and leave it without area. The
            // comparison is exact, so a pole row needs a radius of precisely 0.
            if (rows[r + 1].radius != 0.0f)
                AddTriangle(g, upper, lower + 1, lower);
        }
    }
}

// Hemisphere rows from the pole (side +1 top, -1 bottom) to the equator, or back.
std::vector<LatheRow> SphereRows(int rings, float radius, float centreY, float vTop, float vBottom, int side,
                                 bool poleFirst)
{
    std::vector<LatheRow> rows;
    for (int i = 0; i <= rings; ++i)
    {
        // Ring 0 is the pole in either direction; only the order in which the rows are emitted
        // changes.
        const int ring = poleFirst ? i : rings - i;
        // Ring 4 of 8 gives 45 degrees, so y is about 0.707; with vTop 1 and vBottom 0.5 its v in
        // a top half is 0.75.
        const float latitude = 0.5f * kPi * (1.0f - float(ring) / float(rings));
        const float y = std::sin(latitude) * float(side);
        // The cosine of a float half pi is tiny but not 0, which would slip past AddLathe's exact
        // pole test, so the pole is set to 0 outright.
        const float horizontal = ring == 0 ? 0.0f : std::cos(latitude);
        const float t = float(ring) / float(rings);
        // vTop belongs to the higher end on both sides: in a bottom half the equator gets vTop and
        // the pole vBottom.
        const float v = side > 0 ? vTop + (vBottom - vTop) * t : vBottom + (vTop - vBottom) * t;
        rows.push_back(LatheRow{centreY + y * radius, horizontal * radius, y, horizontal, v});
    }
    return rows;
}
}

PrimitiveGeometry MakeCube()
{
    PrimitiveGeometry g;
    // Each face adds its own four vertices, 24 in all, because the three faces meeting at a corner
    // need different normals there.
    const Vector3f normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3f& n : normals)
    {
        // Two axes across the face, with u x v = n.
        const Vector3f u = std::fabs(n.y) > 0.5f ? Vector3f(n.y, 0, 0) : Vector3f(-n.z, 0, n.x);
        // For n (1, 0, 0), u is (0, 0, 1) and v becomes (0, 1, 0), so side faces have their
        // texture upright. In the quad below (b - a) x (c - a) is v x u, which points along n.
        const Vector3f v = Cross(n, u) * -1.0f;
        const Vector3f centre = n * 0.5f;
        const uint32_t a = AddVertex(g, centre - u * 0.5f - v * 0.5f, n, Vector2f(0, 0));
        const uint32_t b = AddVertex(g, centre - u * 0.5f + v * 0.5f, n, Vector2f(0, 1));
        const uint32_t c = AddVertex(g, centre + u * 0.5f + v * 0.5f, n, Vector2f(1, 1));
        const uint32_t d = AddVertex(g, centre + u * 0.5f - v * 0.5f, n, Vector2f(1, 0));
        AddQuad(g, a, b, c, d);
    }
    return g;
}

PrimitiveGeometry MakeSphere()
{
    PrimitiveGeometry g;
    std::vector<LatheRow> rows = SphereRows(8, 0.5f, 0.0f, 1.0f, 0.5f, 1, true);
    std::vector<LatheRow> bottom = SphereRows(8, 0.5f, 0.0f, 0.5f, 0.0f, -1, false);
    // The top half already ends on the equator with v 0.5, so the bottom half's first row, the
    // same circle, is skipped: 9 + 8 = 17 rows.
    rows.insert(rows.end(), bottom.begin() + 1, bottom.end());
    AddLathe(g, rows, 24);
    return g;
}

PrimitiveGeometry MakeCapsule()
{
    PrimitiveGeometry g;
    std::vector<LatheRow> rows = SphereRows(8, 0.5f, 0.5f, 1.0f, 0.75f, 1, true);
    const std::vector<LatheRow> bottom = SphereRows(8, 0.5f, -0.5f, 0.25f, 0.0f, -1, false);
    // Here both equators stay, one at y 0.5 and one at -0.5. The band AddLathe puts between them
    // is the straight wall, with v from 0.75 to 0.25.
    rows.insert(rows.end(), bottom.begin(), bottom.end());
    AddLathe(g, rows, 24);
    return g;
}

PrimitiveGeometry MakeCylinder()
{
    PrimitiveGeometry g;
    const int sides = 20;
    // Two rows make the wall with horizontal normals. The caps add rim vertices of their own,
    // since their normals are vertical at the same positions.
    AddLathe(g, {LatheRow{1.0f, 0.5f, 0.0f, 1.0f, 1.0f}, LatheRow{-1.0f, 0.5f, 0.0f, 1.0f, 0.0f}}, sides);
    for (const float side : {1.0f, -1.0f})
    {
        const Vector3f normal(0, side, 0);
        const uint32_t centre = AddVertex(g, Vector3f(0, side, 0), normal, Vector2f(0.5f, 0.5f));
        // The rim needs no repeated closing vertex, because the cap's uvs lie on a circle and have
        // no seam.
        for (int s = 0; s < sides; ++s)
        {
            const float angle = 2.0f * kPi * float(s) / float(sides);
            AddVertex(g, Vector3f(0.5f * std::cos(angle), side, 0.5f * std::sin(angle)), normal,
                      Vector2f(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)));
        }
        for (uint32_t s = 0; s < static_cast<uint32_t>(sides); ++s)
        {
            const uint32_t a = centre + 1 + s;
            // The modulo closes the fan: with 20 sides, s = 19 leads back to the first rim vertex,
            // centre + 1.
            const uint32_t b = centre + 1 + (s + 1) % sides;
            // The angle grows the same way on both caps, which looks opposite from above and from
            // below, so the order is swapped to keep both facing outwards.
            if (side > 0)
                AddTriangle(g, centre, b, a);
            else
                AddTriangle(g, centre, a, b);
        }
    }
    return g;
}

PrimitiveGeometry MakePlane()
{
    PrimitiveGeometry g;
    const int cells = 10;
    for (int row = 0; row <= cells; ++row)
    {
        for (int column = 0; column <= cells; ++column)
        {
            const float u = float(column) / float(cells);
            const float v = float(row) / float(cells);
            // x and z fall as u and v grow, so uv (0, 0) lies at (5, 0, 5). Ten cells a side need
            // 11 x 11 = 121 vertices.
            AddVertex(g, Vector3f(5.0f - 10.0f * u, 0.0f, 5.0f - 10.0f * v), Vector3f(0, 1, 0), Vector2f(u, v));
        }
    }
    const uint32_t stride = cells + 1;
    for (uint32_t row = 0; row < static_cast<uint32_t>(cells); ++row)
    {
        for (uint32_t column = 0; column < static_cast<uint32_t>(cells); ++column)
        {
            const uint32_t a = row * stride + column;
            // The first quad goes from (5, 0, 5) to (5, 0, 4) and (4, 0, 4), whose cross product
            // points up.
            AddQuad(g, a, a + stride, a + stride + 1, a + 1);
        }
    }
    return g;
}

PrimitiveGeometry MakeQuad()
{
    PrimitiveGeometry g;
    const Vector3f normal(0, 0, -1);
    AddVertex(g, Vector3f(-0.5f, -0.5f, 0), normal, Vector2f(0, 0));
    AddVertex(g, Vector3f(-0.5f, 0.5f, 0), normal, Vector2f(0, 1));
    AddVertex(g, Vector3f(0.5f, 0.5f, 0), normal, Vector2f(1, 1));
    AddVertex(g, Vector3f(0.5f, -0.5f, 0), normal, Vector2f(1, 0));
    // Edges (0, 1, 0) and (1, 1, 0) give a cross product along -z, in agreement with the normal.
    AddQuad(g, 0, 1, 2, 3);
    return g;
}

namespace
{
// Faces refer to corners by index, so corners may be appended but not reordered or removed.
struct Icosahedron
{
    std::vector<Vector3f> corners;
    std::vector<std::array<uint32_t, 3>> faces;
};

// The twelve unit corners and twenty outward-wound faces.
Icosahedron UnitIcosahedron()
{
    // The golden ratio, about 1.618, makes the edges between these points equally long; Normalize
    // then brings the corners to length 1.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    Icosahedron ico;
    for (const Vector3f& p : {Vector3f(-1, t, 0), Vector3f(1, t, 0), Vector3f(-1, -t, 0), Vector3f(1, -t, 0),
                              Vector3f(0, -1, t), Vector3f(0, 1, t), Vector3f(0, -1, -t), Vector3f(0, 1, -t),
                              Vector3f(t, 0, -1), Vector3f(t, 0, 1), Vector3f(-t, 0, -1), Vector3f(-t, 0, 1)})
        ico.corners.push_back(Normalize(p));
    const uint32_t faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                   {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
                                   {3, 8, 9},  {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (const auto& face : faces)
    {
        // Wound so that the face normal points away from the centre.
        const Vector3f& a = ico.corners[face[0]];
        // The centre lies inside the solid, so an outward normal has a positive dot product with a
        // corner of its face. Otherwise the last two indices are swapped, and the table need not
        // be wound consistently.
        const bool outward = Dot(Cross(ico.corners[face[1]] - a, ico.corners[face[2]] - a), a) > 0.0f;
        ico.faces.push_back(outward ? std::array<uint32_t, 3>{face[0], face[1], face[2]}
                                    : std::array<uint32_t, 3>{face[0], face[2], face[1]});
    }
    return ico;
}

// The distance from the centre to the nearest face plane: dividing the corners by it makes every
// face touch or clear the unit sphere.
float SmallestFaceDistance(const Icosahedron& ico)
{
    // With unit corners no face plane lies farther than 1 from the centre, so 1 is an upper bound
    // to start from. The plain icosahedron gives about 0.795.
    float smallest = 1.0f;
    for (const auto& face : ico.faces)
    {
        const Vector3f& a = ico.corners[face[0]];
        const Vector3f normal = Normalize(Cross(ico.corners[face[1]] - a, ico.corners[face[2]] - a));
        // The dot product is the plane's distance from the centre, positive because the faces are
        // wound outwards.
        smallest = std::min(smallest, Dot(normal, a));
    }
    return smallest;
}

// Needs a unit vector, as asin takes only -1 to 1. (1, 0, 0) maps to (0.5, 0.5), and straight up
// gives v 1.
Vector2f SphericalUv(const Vector3f& direction)
{
    return Vector2f(0.5f + std::atan2(direction.z, direction.x) / (2.0f * kPi), 0.5f + std::asin(direction.y) / kPi);
}
}

PrimitiveGeometry MakeIcosahedron()
{
    PrimitiveGeometry g;
    const Icosahedron ico = UnitIcosahedron();
    // About 1 / 0.795 = 1.26, which moves the corners out until the faces touch the unit sphere.
    const float scale = 1.0f / SmallestFaceDistance(ico);
    for (const auto& face : ico.faces)
    {
        const Vector3f a = ico.corners[face[0]] * scale;
        const Vector3f b = ico.corners[face[1]] * scale;
        const Vector3f c = ico.corners[face[2]] * scale;
        const Vector3f normal = Normalize(Cross(b - a, c - a));
        // Three vertices per face, 60 in all, so that each face keeps its own flat normal.
        const uint32_t first = AddVertex(g, a, normal, Vector2f(0, 0));
        AddVertex(g, b, normal, Vector2f(1, 0));
        AddVertex(g, c, normal, Vector2f(0.5f, 1));
        AddTriangle(g, first, first + 1, first + 2);
    }
    return g;
}

PrimitiveGeometry MakeIcosphere()
{
    Icosahedron ico = UnitIcosahedron();
    // Each pass splits every face into four: 20, 80, then 320 faces, on 12, 42, then 162 corners.
    for (int level = 0; level < 2; ++level)
    {
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        const auto midpoint = [&](uint32_t a, uint32_t b) {
            // Neighbouring faces meet their common edge in opposite directions. Ordering the pair
            // lets both find the same midpoint instead of adding it twice.
            const std::pair<uint32_t, uint32_t> key(std::min(a, b), std::max(a, b));
            const auto found = midpoints.find(key);
            if (found != midpoints.end())
                return found->second;
            // Normalizing lifts the midpoint from the flat edge onto the unit sphere, which is
            // what rounds the shape.
            ico.corners.push_back(Normalize(ico.corners[a] + ico.corners[b]));
            const uint32_t index = static_cast<uint32_t>(ico.corners.size() - 1);
            midpoints.emplace(key, index);
            return index;
        };
        // Collected apart because the loop is still reading ico.faces; midpoint itself appends
        // only to the corners.
        std::vector<std::array<uint32_t, 3>> faces;
        for (const auto& face : ico.faces)
        {
            const uint32_t ab = midpoint(face[0], face[1]);
            const uint32_t bc = midpoint(face[1], face[2]);
            const uint32_t ca = midpoint(face[2], face[0]);
            // Three corner triangles and the middle one, each going round in the parent's
            // direction, so they stay wound outwards.
            faces.push_back({face[0], ab, ca});
            faces.push_back({face[1], bc, ab});
            faces.push_back({face[2], ca, bc});
            faces.push_back({ab, bc, ca});
        }
        ico.faces = std::move(faces);
    }
    // Measured after the splitting: the finer faces lie closer to the sphere, so the factor is
    // nearer to 1 than the icosahedron's.
    const float scale = 1.0f / SmallestFaceDistance(ico);
    PrimitiveGeometry g;
    // The unscaled corners have length 1 and serve as smooth normals, shared by the faces around
    // them.
    for (const Vector3f& corner : ico.corners)
        AddVertex(g, corner * scale, corner, SphericalUv(corner));
    for (const auto& face : ico.faces)
        AddTriangle(g, face[0], face[1], face[2]);
    return g;
}

// The apex is at the origin and the base is the square from -1 to 1 at z 1. Base and sides share
// no vertices, 4 + 12 in all, so each face is shaded flat.
PrimitiveGeometry MakePyramid()
{
    PrimitiveGeometry g;
    const Vector3f corners[4] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    const Vector3f back(0, 0, 1);
    for (int i = 0; i < 4; ++i)
        AddVertex(g, corners[i], back, Vector2f(corners[i].x * 0.5f + 0.5f, corners[i].y * 0.5f + 0.5f));
    AddQuad(g, 0, 1, 2, 3);
    const Vector3f apex(0, 0, 0);
    for (int i = 0; i < 4; ++i)
    {
        // Taking the next corner first turns the side outwards: for i = 0 the cross product of
        // (-2, 0, 0) and (-1, 1, -1) is (0, -2, -2), down and away from the base.
        const Vector3f& a = corners[(i + 1) % 4];
        const Vector3f& b = corners[i];
        const Vector3f normal = Normalize(Cross(b - a, apex - a));
        const uint32_t first = AddVertex(g, a, normal, Vector2f(0, 0));
        AddVertex(g, b, normal, Vector2f(1, 0));
        AddVertex(g, apex, normal, Vector2f(0.5f, 1));
        AddTriangle(g, first, first + 1, first + 2);
    }
    return g;
}

// Sums for each vertex the directions in which u and v grow over its triangles, then reduces them
// to a unit tangent perpendicular to the normal and a sign in w.
std::vector<Vector4f> ComputeTangents(const PrimitiveGeometry& geometry)
{
    const size_t count = geometry.positions.size();
    std::vector<Vector3f> along(count, Vector3f(0, 0, 0));
    std::vector<Vector3f> across(count, Vector3f(0, 0, 0));
    for (size_t t = 0; t + 2 < geometry.triangles.size(); t += 3)
    {
        const uint32_t i[3] = {geometry.triangles[t], geometry.triangles[t + 1], geometry.triangles[t + 2]};
        const Vector3f e1 = geometry.positions[i[1]] - geometry.positions[i[0]];
        const Vector3f e2 = geometry.positions[i[2]] - geometry.positions[i[0]];
        const Vector2f d1(geometry.uv[i[1]].x - geometry.uv[i[0]].x, geometry.uv[i[1]].y - geometry.uv[i[0]].y);
        const Vector2f d2(geometry.uv[i[2]].x - geometry.uv[i[0]].x, geometry.uv[i[2]].y - geometry.uv[i[0]].y);
        const float determinant = d1.x * d2.y - d2.x * d1.y;
        // A triangle whose uvs span no area has no direction of growing u, and dividing by its
        // determinant would blow up, so it contributes nothing.
        if (std::fabs(determinant) < 1e-12f)
            continue;
        const float r = 1.0f / determinant;
        // For MakeQuad's first triangle d1 is (0, 1) and d2 (1, 1), so the determinant is -1, u
        // becomes (1, 0, 0) and v (0, 1, 0).
        const Vector3f u = (e1 * d2.y - e2 * d1.y) * r;
        const Vector3f v = (e2 * d1.x - e1 * d2.x) * r;
        for (uint32_t index : i)
        {
            along[index] += u;
            across[index] += v;
        }
    }
    std::vector<Vector4f> tangents;
    for (size_t k = 0; k < count; ++k)
    {
        const Vector3f& n = geometry.normals[k];
        Vector3f tangent = along[k] - n * Dot(n, along[k]);
        // Next to nothing is left if no triangle contributed or the sum ran along the normal. A
        // perpendicular direction is made up instead, from an axis that is not nearly parallel to
        // n, so the cross product cannot vanish.
        if (SqrMagnitude(tangent) < 1e-12f)
            tangent = std::fabs(n.x) < 0.9f ? Cross(Vector3f(1, 0, 0), n) : Cross(Vector3f(0, 1, 0), n);
        tangent = Normalize(tangent);
        // Tells whether cross(n, tangent) runs with growing v or against it. On MakeQuad it is (0,
        // -1, 0) while v grows along (0, 1, 0), so w is -1.
        const float handedness = Dot(Cross(n, tangent), across[k]) < 0.0f ? -1.0f : 1.0f;
        tangents.push_back(Vector4f(tangent, handedness));
    }
    return tangents;
}

void FillMesh(Mesh& mesh, const PrimitiveGeometry& geometry)
{
    const size_t count = geometry.positions.size();
    mesh.SetVertices(geometry.positions.data(), count);
    mesh.SetNormals(geometry.normals.data(), count);
    mesh.SetUv(0, geometry.uv.data(), count);
    const std::vector<Vector4f> tangents = ComputeTangents(geometry);
    mesh.SetTangents(tangents.data(), count);
    mesh.SetIndices(geometry.triangles.data(), static_cast<uint32_t>(geometry.triangles.size()), 0, kPrimitiveTriangles);
    // Comes after the positions are set, since the bounds are taken from them.
    mesh.RecalculateBounds();
}
