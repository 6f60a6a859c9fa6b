#include "Runtime/GfxDevice/SkinningDescription.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedBlock.h"
#include "Runtime/Math/BoneInfluence.h"
#include "Runtime/Math/SkinningGeneric.h"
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

int PackedSize(const SkinningDescription& d)
{
    return !d.normals ? 12 : d.tangents ? 40 : 24;
}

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

// The influence records of vertices [first, first + count).
const void* InfluencesFrom(const SkinningDescription& d, int first)
{
    switch (d.bonesPerVertex)
    {
    case 1: return static_cast<const int32_t*>(d.influences) + first;
    case 2: return static_cast<const BoneInfluence2*>(d.influences) + first;
    case 4: return static_cast<const BoneInfluence*>(d.influences) + first;
    default: return nullptr;
    }
}

bool InfluencesValid(const SkinningDescription& d, const void* records, int count)
{
    switch (d.bonesPerVertex)
    {
    case 1:
    {
        const int32_t* const indices = static_cast<const int32_t*>(records);
        for (int v = 0; v < count; ++v)
        {
            if (indices[v] < 0 || indices[v] >= d.boneCount)
                return false;
        }
        return true;
    }
    case 2: return BoneIndicesValid(static_cast<const BoneInfluence2*>(records), count, d.boneCount, 2);
    case 4: return BoneIndicesValid(static_cast<const BoneInfluence*>(records), count, d.boneCount, 4);
    default: return false;
    }
}
}

int GetSkinnedVertexSize(const SkinningDescription& description)
{
    return description.stride > 0 ? description.stride : PackedSize(description);
}

bool IsPackedSkinningStream(const SkinningDescription& d)
{
    if (d.tangents && !d.normals)
        return false;
    if (d.stride > 0 && d.stride != PackedSize(d))
        return false;
    return (!d.normals || d.normalOffset == 12) && (!d.tangents || d.tangentOffset == 24);
}

int SkinVertexRange(const SkinningDescription& d, int first, int count)
{
    if (count <= 0 || first < 0 || first + count > d.vertexCount || d.outVertices == nullptr ||
        (d.inVertices == nullptr && d.source == nullptr))
        return 0;
    const int stride = GetSkinnedVertexSize(d);
    const size_t offset = size_t(first) * size_t(stride);
    const size_t bytes = size_t(count) * size_t(stride);
    char* const out = static_cast<char*>(d.outVertices) + offset;
    if (d.bonesPerVertex == 0)
    {
        if (d.source != nullptr)
            d.source(d, first, count, out);
        else
            std::memcpy(out, static_cast<const char*>(d.inVertices) + offset, bytes);
        return 1;
    }
    const void* const influences = d.influences != nullptr ? InfluencesFrom(d, first) : nullptr;
    if (d.bones == nullptr || influences == nullptr || !InfluencesValid(d, influences, count))
        return 0;

    const char* in = static_cast<const char*>(d.inVertices) + offset;
    // The temporary copy a source writes its vertices into.
    OwnedBlock<char> blended;
    if (d.source != nullptr && bytes > 0)
        blended = TAMSO_MALLOC_OWNED(char, kMemTempAlloc, bytes, 16);
    if (d.source != nullptr)
    {
        d.source(d, first, count, blended.get());
        in = blended.get();
    }
    if (IsPackedSkinningStream(d))
    {
        const int bonesRow = d.bonesPerVertex == 1 ? 0 : d.bonesPerVertex == 2 ? 1 : 2;
        const int channelsColumn = d.tangents ? 2 : d.normals ? 1 : 0;
        (*kKernels[bonesRow][channelsColumn])(d.bones, in, in + bytes, influences, out);
        return 1;
    }
    StridedSkinStream stream;
    stream.input = in;
    stream.output = out;
    stream.vertexCount = count;
    stream.stride = stride;
    stream.normalOffset = d.normalOffset;
    stream.tangentOffset = d.tangentOffset;
    stream.normals = d.normals;
    stream.tangents = d.normals && d.tangents;
    SkinVerticesGeneric(d.bones, influences, d.bonesPerVertex, stream);
    return 1;
}

int SkinningJobBody(void* userData)
{
    const SkinningDescription& d = *static_cast<const SkinningDescription*>(userData);
    if (SkinVertexRange(d, 0, d.vertexCount) != 0)
        return 1;
    if (d.vertexCount > 0 && d.bonesPerVertex != 0 && d.outVertices != nullptr)
        ErrorString("Skinning skipped: a bone index is outside the bone list");
    return 0;
}

void ReleaseSkinningDescription(SkinningDescription& description)
{
    if (description.workingBlock == nullptr)
        return;
    TAMSO_FREE(description.workingBlockLabel, description.workingBlock);
    description.workingBlock = nullptr;
}
