#include <cstring>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The checks SetIndices makes of a 16-bit triangle list, with its messages.
bool IsValidTriangleList(const Mesh& mesh, const uint16_t* indices, uint32_t count)
{
    if (count % 3 != 0)
    {
        ErrorStringWithID("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          mesh.GetInstanceID());
        return false;
    }
    const uint32_t vertexCount = mesh.GetVertexCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (indices[i] >= vertexCount)
        {
            ErrorStringWithID("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                              mesh.GetInstanceID());
            return false;
        }
    }
    return true;
}
}

void Mesh::SetTriangleLists16(const uint16_t* indices, const uint32_t* counts, uint32_t subMeshCount)
{
    ReleaseDeviceToken();
    // Room for the indices given and the ones kept, reserved once.
    size_t packedBytes = 0;
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
    {
        const uint32_t count = subMesh < subMeshCount ? counts[subMesh] : kKeepSubMeshIndices;
        packedBytes += 2 * static_cast<size_t>(count != kKeepSubMeshIndices ? count : m_SubMeshes[subMesh].indexCount);
    }
    dynamic_array<uint8_t> packed(kMemVertexData);
    packed.reserve(packedBytes);
    dynamic_array<uint32_t> changed(kMemTempAlloc);
    changed.reserve(GetSubMeshCount());
    size_t read = 0;
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
    {
        SubMesh& range = m_SubMeshes[subMesh];
        const uint32_t count = subMesh < subMeshCount ? counts[subMesh] : kKeepSubMeshIndices;
        const uint16_t* const given = indices + read;
        if (count != kKeepSubMeshIndices)
            read += count;
        const bool take = count != kKeepSubMeshIndices && IsValidTriangleList(*this, given, count);
        const uint16_t* const kept = GetSubMeshBuffer(subMesh);
        const uint8_t* const source = reinterpret_cast<const uint8_t*>(take ? given : kept);
        const size_t bytes = 2 * static_cast<size_t>(take ? count : (kept != nullptr ? range.indexCount : 0));
        const size_t firstByte = packed.size();
        packed.resize_uninitialized(firstByte + bytes);
        if (bytes != 0)
            std::memcpy(packed.data() + firstByte, source, bytes);
        if (take)
        {
            range.topology = kPrimitiveTriangles;
            changed.push_back(subMesh);
        }
        range.firstByte = static_cast<uint32_t>(firstByte);
        range.indexCount = static_cast<uint32_t>(bytes / 2);
    }
    m_IndexBuffer.swap(packed);
    if (changed.empty())
        return;
    for (const uint32_t subMesh : changed)
    {
        RecalculateSubMeshVertexRange(subMesh);
        RecalculateSubMeshBounds(subMesh);
    }
    NotifyBoundsChanged();
    SetChannelsDirty(0, true);
}
