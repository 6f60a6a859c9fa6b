#pragma once

#include "Runtime/Utilities/EngineString.h"

class Mesh;
struct BundleSkinnedMesh;

// Fills the mesh with the description's vertices, normals recalculated, one submesh of its
// triangles and its bounds, a bone influence record per vertex, a bind pose per bone (the
// inverse of the bone's bind-time pose), the bones' name hashes (the CRC-32 of their paths)
// and the first bone's as the root bone's. False with the fault, the mesh left as it was, for
// a mesh without bones, vertices or triangles, more vertices than 16-bit indices reach, or an
// index beyond its bones or vertices.
bool FillSkinnedMesh(Mesh& mesh, const BundleSkinnedMesh& description, EngineString& fault);
