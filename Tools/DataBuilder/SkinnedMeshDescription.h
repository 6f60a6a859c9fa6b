#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/EngineString.h"

// A mesh asset whose vertices follow bones, described by its lines:
//
//       skinnedmesh Bar              a mesh asset of that name; the lines below describe it
//       meshbone Bone1 0 0 0         a bone: its path below the root of the skeleton it moves
//       meshbone Bone1/Bone2 1 0 0 0 0 0 1
//                                    with (the names from the root's child down, joined by "/":
//                                    the mesh names the bone by the path's CRC-32), then its
//                                    position in the mesh at bind time and optionally its
//                                    rotation (x y z w); the bind pose is the inverse of that pose.
//                                    The first bone is the mesh's root bone
//       meshvertex 0 -0.25 0 0 1     a vertex: its position (x y z), then one to four pairs of a
//                                    bone (its index among the mesh's bones) and a weight; the
//                                    weights are scaled to a sum of 1
//       meshtriangle 0 1 2           a triangle: three vertex indices, clockwise as the camera
//                                    sees its front
//
// A skinned mesh renderer names it by a reference (value m_Mesh Bar) and its bones with
// value m_Bones Bone1 Bone2 and value m_RootBone Bone1; under an Animator without a transform
// hierarchy (value m_HasTransformHierarchy 0) it names none, and its bones are the nodes of the
// Animator's avatar found by the paths' hashes.

struct BundleMeshBone
{
    EngineString path;
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf::identity();
};

// A vertex's bone influences, heaviest first, their weights summing to 1; unused slots have
// weight 0 and bone 0.
struct BundleMeshVertex
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    int bones[4] = {};
    float weights[4] = {};
};

struct BundleSkinnedMesh
{
    EngineString name;
    std::vector<BundleMeshBone, stl_allocator<BundleMeshBone, kMemString>> bones;
    std::vector<BundleMeshVertex, stl_allocator<BundleMeshVertex, kMemString>> vertices;
    std::vector<uint32_t, stl_allocator<uint32_t, kMemString>> triangles;
};

typedef std::vector<BundleSkinnedMesh, stl_allocator<BundleSkinnedMesh, kMemString>> BundleSkinnedMeshes;

bool IsSkinnedMeshKeyword(std::string_view keyword);
// Adds what the line describes to the file's skinned meshes; false with the fault for a line
// the format does not allow (its numbers, or a line before its 'skinnedmesh' line).
bool ParseSkinnedMeshLine(std::string_view keyword, std::string_view argument, BundleSkinnedMeshes& meshes, EngineString& fault);
