#include "Tools/DataBuilder/SkinnedMeshAsset.h"

#include <cstring>
#include <vector>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Word.h"
#include "Tools/DataBuilder/SkinnedMeshDescription.h"

namespace SkinnedMeshFilling
{
constexpr size_t kMaxVertices = 65535;

uint32_t PathHash(const EngineString& path)
{
    return CRC32End(CRC32Update(CRC32Begin(), path.c_str(), path.size()));
}

bool CheckIndices(const BundleSkinnedMesh& description, EngineString& fault)
{
    if (description.bones.empty() || description.vertices.empty() || description.triangles.empty())
    {
        fault = FormatString("the skinned mesh '%s' needs bones, vertices and triangles", description.name.c_str());
        return false;
    }
    if (description.vertices.size() > kMaxVertices)
    {
        fault = FormatString("the skinned mesh '%s' has more than %u vertices", description.name.c_str(), unsigned(kMaxVertices));
        return false;
    }
    for (const BundleMeshVertex& vertex : description.vertices)
    {
        for (int slot = 0; slot < 4; ++slot)
        {
            if (vertex.weights[slot] > 0.0f && size_t(vertex.bones[slot]) >= description.bones.size())
            {
                fault = FormatString("a vertex of the skinned mesh '%s' names bone %d of %u", description.name.c_str(), vertex.bones[slot],
                                     unsigned(description.bones.size()));
                return false;
            }
        }
    }
    for (const uint32_t index : description.triangles)
    {
        if (index >= description.vertices.size())
        {
            fault = FormatString("a triangle of the skinned mesh '%s' names vertex %u of %u", description.name.c_str(), index,
                                 unsigned(description.vertices.size()));
            return false;
        }
    }
    return true;
}
}

bool FillSkinnedMesh(Mesh& mesh, const BundleSkinnedMesh& description, EngineString& fault)
{
    if (!SkinnedMeshFilling::CheckIndices(description, fault))
        return false;
    std::vector<Vector3f> positions;
    std::vector<BoneInfluence> influences;
    for (const BundleMeshVertex& vertex : description.vertices)
    {
        positions.push_back(vertex.position);
        BoneInfluence& influence = influences.emplace_back();
        std::memcpy(influence.weight, vertex.weights, sizeof(influence.weight));
        for (int slot = 0; slot < 4; ++slot)
            influence.boneIndex[slot] = vertex.bones[slot];
    }
    std::vector<Matrix4x4f> bindPoses;
    std::vector<uint32_t> hashes;
    for (const BundleMeshBone& bone : description.bones)
    {
        bindPoses.emplace_back().SetInverseTranslationRotation(bone.position, bone.rotation);
        hashes.push_back(SkinnedMeshFilling::PathHash(bone.path));
    }
    mesh.SetName(description.name.c_str());
    mesh.SetVertices(positions.data(), positions.size());
    mesh.SetIndices(description.triangles.data(), uint32_t(description.triangles.size()), 0, kPrimitiveTriangles);
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    mesh.SetBoneWeights(influences.data(), influences.size());
    mesh.SetBindposes(bindPoses.data(), bindPoses.size());
    mesh.SetBoneNameHashes(hashes.data(), hashes.size());
    mesh.SetRootBoneNameHash(hashes.front());
    return true;
}
