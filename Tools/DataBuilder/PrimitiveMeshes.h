#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class Mesh;

// The geometry of the built-in meshes the data builder writes, each with positions, normals,
// one uv channel, tangents and triangles. Shapes and vertex counts are ours:
// - cube: side 1 about the origin, 4 vertices per face: 24 vertices, 12 triangles;
// - sphere: radius 0.5, 24 segments by 16 rings with a seam column: 425 vertices, 720 triangles;
// - capsule: radius 0.5, height 2 along y, two hemispheres of 8 rings and 24 segments: 450
//   vertices, 768 triangles;
// - cylinder: radius 0.5, height 2 along y, 20 sides with a seam, flat caps: 84 vertices,
//   80 triangles;
// - plane: 10 by 10 in x and z facing up, 10 by 10 cells: 121 vertices, 200 triangles;
// - quad: 1 by 1 in x and y facing -z: 4 vertices, 2 triangles;
// and the light volumes of the pre-pass lighting, which must enclose what they light:
// - icosahedron: flat faces touching the unit sphere from outside: 60 vertices, 20 triangles;
// - icosphere: the icosahedron's faces split twice onto a sphere, smooth, its faces touching the
//   unit sphere from outside: 162 vertices, 320 triangles;
// - pyramid: the apex at the origin, the square base at z = 1 from -1 to 1 in x and y (a spot
//   light's cone with cotangent 1 and range 1), flat faces: 16 vertices, 6 triangles.
struct PrimitiveGeometry
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uv;
    std::vector<uint32_t> triangles;
};

PrimitiveGeometry MakeCube();
PrimitiveGeometry MakeSphere();
PrimitiveGeometry MakeCapsule();
PrimitiveGeometry MakeCylinder();
PrimitiveGeometry MakePlane();
PrimitiveGeometry MakeQuad();
PrimitiveGeometry MakeIcosahedron();
PrimitiveGeometry MakeIcosphere();
PrimitiveGeometry MakePyramid();

// Per-vertex tangents from the uv directions of the triangles, orthogonalised against the normal;
// w is the handedness (-1 or 1).
std::vector<Vector4f> ComputeTangents(const PrimitiveGeometry& geometry);

// Fills the mesh with the geometry and its tangents and computes its bounds.
void FillMesh(Mesh& mesh, const PrimitiveGeometry& geometry);
