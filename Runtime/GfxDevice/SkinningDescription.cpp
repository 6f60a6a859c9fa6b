#include "Runtime/GfxDevice/SkinningDescription.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Math/SkinningKernels.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Kernels by [bones 1, 2, 4][position, + normal, + tangent].
const SkinVerticesFunc* const kKernels[3][3] = {
    {&SkinVerticesPos1, &SkinVerticesPosNormal1, &SkinVerticesPosNormalTangent1},
    {&SkinVerticesPos2, &SkinVerticesPosNormal2, &SkinVerticesPosNormalTangent2},
    {&SkinVerticesPos4, &SkinVerticesPosNormal4, &SkinVerticesPosNormalTangent4},
};

template<class Record>
bool BoneIndicesValid(const Record* records, int count, int bones, int indicesPerRecord)
{
    for (int v = 0; v < count; ++v)
    {
        for (int i = 0; i < indicesPerRecord; ++i)
        {
            const int32_t index = records[v].boneIndex[i];
            if (index < 0 || index >= bones)
                return false;
        }
    }
    return true;
}

bool InfluencesValid(const SkinningDescription& d)
{
    switch (d.bonesPerVertex)
    {
    case 1:
    {
        const int32_t* const indices = static_cast<const int32_t*>(d.influences);
        for (int v = 0; v < d.vertexCount; ++v)
        {
            if (indices[v] < 0 || indices[v] >= d.boneCount)
                return false;
        }
        return true;
    }
    case 2: return BoneIndicesValid(static_cast<const BoneInfluence2*>(d.influences), d.vertexCount, d.boneCount, 2);
    case 4: return BoneIndicesValid(static_cast<const BoneInfluence*>(d.influences), d.vertexCount, d.boneCount, 4);
    default: return false;
    }
}
}

int GetSkinnedVertexSize(const SkinningDescription& description)
{
    return description.tangents ? 40 : description.normals ? 24 : 12;
}

int SkinningJobBody(void* userData)
{
    const SkinningDescription& d = *static_cast<const SkinningDescription*>(userData);
    if (d.vertexCount <= 0 || d.inVertices == nullptr || d.outVertices == nullptr || (d.tangents && !d.normals))
        return 0;
    const int vertexSize = GetSkinnedVertexSize(d);
    if (d.bonesPerVertex == 0)
    {
        std::memcpy(d.outVertices, d.inVertices, size_t(vertexSize) * size_t(d.vertexCount));
        return 1;
    }
    if (d.bones == nullptr || d.influences == nullptr || !InfluencesValid(d))
    {
        ErrorString("Skinning skipped: a bone index is outside the bone list");
        return 0;
    }
    const int bonesRow = d.bonesPerVertex == 1 ? 0 : d.bonesPerVertex == 2 ? 1 : 2;
    const int channelsColumn = d.tangents ? 2 : d.normals ? 1 : 0;
    const char* const begin = static_cast<const char*>(d.inVertices);
    (*kKernels[bonesRow][channelsColumn])(d.bones, begin, begin + size_t(vertexSize) * size_t(d.vertexCount),
                                          d.influences, d.outVertices);
    return 1;
}

void ReleaseSkinningDescription(SkinningDescription& description)
{
    if (description.workingBlock == nullptr)
        return;
    TAMSO_FREE(description.workingBlockLabel, description.workingBlock);
    description.workingBlock = nullptr;
}
