/*
 * Stores a mesh's bone weights, bind poses, bone name hashes and blend shapes, and derives
 * skinning data from them on demand. The two-bone and one-bone influences, the largest bone index
 * and the box of each bone are built at the first request and kept in the mesh. New weights drop
 * all four, while new blend shapes drop only the boxes. The getters therefore change the mesh, and
 * the arrays they return belong to it.
 */
#include <algorithm>
#include <climits>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Up to this many bytes a corner array lives on the stack.
const size_t kStackCornerBytes = 1999;

// An array of vertex corners on the stack when small, else on the heap.
class CornerArray
{
public:
    explicit CornerArray(size_t count)
    {
        // With 12-byte corners, 165 of them need 1980 + 15 = 1995 bytes and stay on the stack; 166
        // need 2007 and go to the heap. Neither path initialises the corners, so each must be
        // written before it is read.
        const size_t bytes = count * sizeof(Vector3f) + 15;
        if (bytes <= kStackCornerBytes)
            m_Corners = reinterpret_cast<Vector3f*>(m_Stack);
        else
            m_Corners = m_Heap = static_cast<Vector3f*>(TAMSO_MALLOC(kMemTempAlloc, count * sizeof(Vector3f)));
    }
    ~CornerArray()
    {
        if (m_Heap != nullptr)
            TAMSO_FREE(kMemTempAlloc, m_Heap);
    }
    // A copy would free the same heap block twice, or point into the stack array of the other
    // object.
    CornerArray(const CornerArray&) = delete;
    CornerArray& operator=(const CornerArray&) = delete;

    Vector3f& operator[](size_t index) { return m_Corners[index]; }

private:
    alignas(16) unsigned char m_Stack[kStackCornerBytes];
    Vector3f* m_Corners = nullptr;
    // Null while the corners lie in m_Stack, which tells the destructor that there is nothing to
    // free.
    Vector3f* m_Heap = nullptr;
};
}

void Mesh::DropSkinningCaches()
{
    m_CachedSkin2.clear();
    m_CachedSkin1.clear();
    m_CachedBonesBounds.clear();
    // -1 means not computed yet; GetMaxBoneIndex never stores a negative result.
    m_MaxBoneIndex = -1;
}

bool Mesh::SetBoneWeights(const BoneInfluence* weights, size_t count)
{
    ReleaseDeviceToken();
    DropSkinningCaches();
    if (count == 0)
        m_Skin.clear();
    else if (count != GetVertexCount())
    {
        // The old weights stay in place on this path. The caches already dropped are rebuilt from
        // them when next asked for.
        ErrorStringWithID("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", GetInstanceID());
        return false;
    }
    else
    {
        m_Skin.assign(weights, weights + count);
        SetChannelsDirty(0, false);
    }
    RefreshVertexLayout();
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* poses, size_t count)
{
    m_BindPose.assign(poses, poses + count);
}

void Mesh::SetBoneNameHashes(const uint32_t* hashes, size_t count)
{
    m_BoneNameHashes.assign(hashes, hashes + count);
}

void Mesh::SetBlendShapeData(const BlendShapeData& shapes)
{
    ReleaseDeviceToken();
    m_Shapes = shapes;
    // The narrower influences and the largest bone index depend on the weights alone, so they
    // survive a change of shapes.
    DropBonesBoundsCache();
    RefreshVertexLayout();
}

const void* Mesh::GetSkinInfluences(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4:
        return m_Skin.data();
    case 2:
        if (m_CachedSkin2.empty())
        {
            m_CachedSkin2.resize_uninitialized(m_Skin.size());
            for (size_t v = 0; v < m_Skin.size(); ++v)
            {
                const BoneInfluence& in = m_Skin[v];
                // The two weights kept are rescaled to sum to 1: 0.5 and 0.3 become 0.625 and
                // 0.375.
                const float sum = in.weight[0] + in.weight[1];
                BoneInfluence2& out = m_CachedSkin2[v];
                // Two zero weights give the whole weight to the first bone rather than NaNs.
                out.weight[0] = sum != 0.0f ? in.weight[0] / sum : 1.0f;
                out.weight[1] = sum != 0.0f ? in.weight[1] / sum : 0.0f;
                out.boneIndex[0] = in.boneIndex[0];
                out.boneIndex[1] = in.boneIndex[1];
            }
        }
        return m_CachedSkin2.data();
    case 1:
        if (m_CachedSkin1.empty())
        {
            m_CachedSkin1.resize_uninitialized(m_Skin.size());
            for (size_t v = 0; v < m_Skin.size(); ++v)
                m_CachedSkin1[v] = m_Skin[v].boneIndex[0];
        }
        return m_CachedSkin1.data();
    default:
        return nullptr;
    }
}

int Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex != -1)
        return m_MaxBoneIndex;
    // A mesh without weights gets 0, which is cached like any other result.
    int largest = 0;
    for (const BoneInfluence& influence : m_Skin)
    {
        for (int32_t bone : influence.boneIndex)
        {
            // No bind pose matches a negative index: it counts as the largest index there is.
            largest = bone < 0 ? INT_MAX : std::max(largest, bone);
        }
        if (largest == INT_MAX)
            break;
    }
    m_MaxBoneIndex = largest;
    return m_MaxBoneIndex;
}

const dynamic_array<MinMaxAABB>& Mesh::GetCachedBonesBounds()
{
    const size_t boneCount = m_BindPose.size();
    // The size doubles as the valid flag: a dropped cache is empty, so it is rebuilt unless there
    // are no bones.
    if (m_CachedBonesBounds.size() == boneCount)
        return m_CachedBonesBounds;
    m_CachedBonesBounds.resize_initialized(boneCount, MinMaxAABB());

    const uint32_t vertexCount = GetVertexCount();
    // Without one influence per vertex or without positions, the boxes keep their default value,
    // and that result is cached too.
    if (m_Skin.size() != vertexCount || !m_VertexData.HasChannel(kShaderChannelVertex))
        return m_CachedBonesBounds;
    const StridedIterator<Vector3f> positions = GetVertexBegin();
    const auto grow = [&](const BoneInfluence& influence, const Vector3f& point) {
        for (int j = 0; j < 4; ++j)
        {
            const int32_t bone = influence.boneIndex[j];
            // Slots without weight must not widen a box, and the index is tested for sign before
            // the cast to size_t.
            if (influence.weight[j] > 0.0f && bone >= 0 && static_cast<size_t>(bone) < boneCount)
                m_CachedBonesBounds[bone].Encapsulate(m_BindPose[bone].MultiplyPoint3(point));
        }
    };

    if (m_Shapes.vertices.empty())
    {
        for (uint32_t v = 0; v < vertexCount; ++v)
            grow(m_Skin[v], positions[v]);
        return m_CachedBonesBounds;
    }

    CornerArray low(vertexCount);
    CornerArray high(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
        low[v] = high[v] = positions[v];
    for (const BlendShapeVertex& shapeVertex : m_Shapes.vertices)
    {
        // The index comes from the shape data and would otherwise reach past both corner arrays.
        if (shapeVertex.index >= vertexCount)
            continue;
        // Each offset is added to the unmoved position, not to an earlier result: x = 1 with
        // offsets +2 and -3 gives low -2 and high 3.
        const Vector3f moved = positions[shapeVertex.index] + shapeVertex.vertex;
        low[shapeVertex.index] = Min(low[shapeVertex.index], moved);
        high[shapeVertex.index] = Max(high[shapeVertex.index], moved);
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        grow(m_Skin[v], low[v]);
        grow(m_Skin[v], high[v]);
    }
    return m_CachedBonesBounds;
}
