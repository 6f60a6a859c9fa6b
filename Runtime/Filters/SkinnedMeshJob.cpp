/*
 * Builds the memory and the vertex source of a CPU skinning job. One working block holds matrices,
 * weights and a blend-shape record back to back, and the accessors find each part again from the
 * counts alone. AllocateSkinJob therefore comes first, then the matrices and weights are filled
 * in, and SetSkinJobBlendShapes links the record. When the job runs, ApplyBlendShapes copies a
 * range of input vertices and adds the weighted shape offsets to the copy.
 */
#include "Runtime/Filters/SkinnedMeshJob.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr uint32_t kSkinnableChannels = 0x23;  // position, normal, tangent

// The blend shapes a job applies; lives in the job's working block after the weights.
struct BlendShapeSource
{
    const BlendShapeData* shapes;
    const float* weights;
    int count;
};

size_t WeightsOffset(int boneCount)
{
    return size_t(boneCount) * sizeof(Matrix4x4f);
}

// Rounds the end of the weights up to the record's alignment. With 1 bone and 3 weights the end is
// 64 + 12 = 76, and an alignment of 8 gives 80.
size_t SourceOffset(int boneCount, int blendShapeCount)
{
    const size_t end = WeightsOffset(boneCount) + size_t(blendShapeCount) * sizeof(float);
    return (end + alignof(BlendShapeSource) - 1) / alignof(BlendShapeSource) * alignof(BlendShapeSource);
}

// Goes through memcpy because the target is a raw byte position in an interleaved vertex. Just
// three floats change, so a tangent keeps its fourth component, the handedness.
void AddScaled(char* target, const Vector3f& offset, float weight)
{
    float value[3];
    std::memcpy(value, target, sizeof(value));
    value[0] += offset.x * weight;
    value[1] += offset.y * weight;
    value[2] += offset.z * weight;
    std::memcpy(target, value, sizeof(value));
}

void ApplyBlendShape(const SkinningDescription& job, const BlendShapeData& shapes, int shapeIndex, float weight,
                     int first, int count, char* destination)
{
    // Written as a negated comparison so that a NaN weight is refused too.
    if (!(weight > kBlendShapeEpsilon) || shapeIndex < 0 || size_t(shapeIndex) >= shapes.shapes.size())
        return;
    // Weights above 1 are cut to 1, so a shape is not pushed past its full offset.
    weight = std::min(weight, 1.0f);
    const MeshBlendShape& shape = shapes.shapes[size_t(shapeIndex)];
    const size_t end = std::min<size_t>(size_t(shape.firstVertex) + shape.vertexCount, shapes.vertices.size());
    const int stride = GetSkinnedVertexSize(job);
    const bool normals = job.normals && shape.hasNormals;
    const bool tangents = job.normals && job.tangents && shape.hasNormals && shape.hasTangents;
    for (size_t i = shape.firstVertex; i < end; ++i)
    {
        const BlendShapeVertex& moved = shapes.vertices[i];
        // Shapes list only the vertices they move, and a job may cover part of the mesh. With
        // first 100 and count 50, index 120 lands at position 20 of the destination and index 150
        // is skipped.
        if (moved.index < uint32_t(first) || moved.index >= uint32_t(first) + uint32_t(count))
            continue;
        char* const vertex = destination + size_t(moved.index - uint32_t(first)) * size_t(stride);
        AddScaled(vertex, moved.vertex, weight);
        if (normals)
            AddScaled(vertex + job.normalOffset, moved.normal, weight);
        if (tangents)
            AddScaled(vertex + job.tangentOffset, moved.tangent, weight);
    }
}
}

int CountActiveBlendShapes(const float* weights, int count)
{
    int active = 0;
    for (int i = 0; i < count; ++i)
    {
        // Inactive weights before the last active one are counted as well, because a weight's
        // position names its channel: {0, 50, 0, 20, 0} gives 4.
        if (weights[i] > kBlendShapeEpsilon)
            active = i + 1;
    }
    return active;
}

void AllocateSkinJob(SkinningDescription& job, int boneCount, int blendShapeCount)
{
    job.workingBlock = nullptr;
    job.workingBlockLabel = kMemSkinning;
    job.bones = nullptr;
    // The count is stored even if nothing is allocated. Later offsets are computed from it, so it
    // must not change while the block is in use.
    job.boneCount = boneCount;
    if (boneCount <= 0 && blendShapeCount <= 0)
        return;
    const size_t bytes = SourceOffset(boneCount, blendShapeCount) + sizeof(BlendShapeSource);
    job.workingBlock = TAMSO_MALLOC_ALIGNED(kMemSkinning, bytes, 64);
    job.bones = boneCount > 0 ? static_cast<const Matrix4x4f*>(job.workingBlock) : nullptr;
}

Matrix4x4f* GetSkinJobMatrices(const SkinningDescription& job)
{
    return static_cast<Matrix4x4f*>(job.workingBlock);
}

float* GetSkinJobWeights(const SkinningDescription& job)
{
    return job.workingBlock != nullptr
               ? reinterpret_cast<float*>(static_cast<char*>(job.workingBlock) + WeightsOffset(job.boneCount))
               : nullptr;
}

bool DescribeSkinnedStream(const Mesh& mesh, SkinningDescription& job)
{
    const VertexData& data = mesh.GetVertexData();
    if (data.GetDataPtr() == nullptr || !data.HasChannel(kShaderChannelVertex))
        return false;
    const StreamInfo& stream = data.GetStream(0);
    job.inVertices = data.GetDataPtr() + stream.offset;
    job.stride = int(stream.stride);
    job.vertexCount = int(mesh.GetVertexCount());
    if ((stream.channelMask & ~kSkinnableChannels) != 0)
        ErrorString(FormatString("Skinned mesh stream should contain only positions, normals and tangents. channelMask was %lx",
                           static_cast<unsigned long>(stream.channelMask))
                        .c_str());
    const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = data.GetChannel(kShaderChannelTangent);
    job.normals = normal.IsValid() && normal.stream == 0;
    // Tangents are skinned only along with normals and, like them, only from stream 0. The two
    // offsets below mean something only while their flag is set.
    job.tangents = job.normals && tangent.IsValid() && tangent.stream == 0;
    job.normalOffset = normal.offset;
    job.tangentOffset = tangent.offset;
    return true;
}

void SetSkinJobBlendShapes(SkinningDescription& job, const BlendShapeData& shapes, int blendShapeCount)
{
    // blendShapeCount must equal the count given to AllocateSkinJob, or the record would be placed
    // outside its reserved spot.
    BlendShapeSource* const source = reinterpret_cast<BlendShapeSource*>(
        static_cast<char*>(job.workingBlock) + SourceOffset(job.boneCount, blendShapeCount));
    *source = BlendShapeSource{&shapes, GetSkinJobWeights(job), blendShapeCount};
    job.source = &ApplyBlendShapes;
    job.sourceData = source;
}

void ApplyBlendShapes(const SkinningDescription& job, int first, int count, void* destination)
{
    const int stride = GetSkinnedVertexSize(job);
    char* const out = static_cast<char*>(destination);
    std::memcpy(out, static_cast<const char*>(job.inVertices) + size_t(first) * size_t(stride),
                size_t(count) * size_t(stride));
    const BlendShapeSource& source = *static_cast<const BlendShapeSource*>(job.sourceData);
    const BlendShapeData& shapes = *source.shapes;
    const int channels = std::min<int>(source.count, int(shapes.channels.size()));
    for (int c = 0; c < channels; ++c)
    {
        const float weight = source.weights[c];
        const MeshBlendShapeChannel& channel = shapes.channels[size_t(c)];
        const int frames = channel.frameCount;
        // The same index addresses the frame's full weight and its shape, so one range check
        // covers the reads of fullWeights below.
        const int base = channel.frameIndex;
        if (!(weight > kBlendShapeEpsilon) || frames <= 0 || base < 0 ||
            size_t(base) + size_t(frames) > shapes.fullWeights.size())
            continue;
        const float* const full = shapes.fullWeights.data() + base;
        // Below the first full weight, or with one frame, that frame is scaled in: weight 25
        // against a full weight of 100 applies 0.25 of it.
        if (weight < full[0] || frames == 1)
        {
            ApplyBlendShape(job, shapes, base, weight / full[0], first, count, out);
            continue;
        }
        // The pair k, k + 1 always lies within the channel: past the last full weight t > 1.
        int k = 0;
        while (k + 1 < frames - 1 && full[k + 1] < weight)
            ++k;
        // With full weights {20, 50, 100} and weight 60, k is 1 and t is 0.2, giving 0.8 of frame
        // 1 and 0.2 of frame 2. Weight 120 gives t = 1.4: ApplyBlendShape refuses the -0.4 and
        // cuts 1.4 to 1, so the last frame alone applies in full.
        const float t = (weight - full[k]) / (full[k + 1] - full[k]);
        ApplyBlendShape(job, shapes, base + k, 1.0f - t, first, count, out);
        ApplyBlendShape(job, shapes, base + k + 1, t, first, count, out);
    }
}
