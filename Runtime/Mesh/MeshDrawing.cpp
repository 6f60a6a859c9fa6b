/*
 * Turns a subset index into a draw from a mesh's device buffer, clamping it on the way, and hands
 * the submesh records and the buffer to the device's immediate drawing through MeshDrawable.
 */
#include "Runtime/Mesh/MeshDrawing.h"

#include "Runtime/Mesh/Mesh.h"

int ClampSubsetIndex(const Mesh& mesh, int subsetIndex)
{
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return -1;
    // The unsigned comparison also catches negative indices: with 3 submeshes, 5 and -1
    // (4294967295 as unsigned) both give 2.
    return static_cast<uint32_t>(subsetIndex) >= count ? static_cast<int>(count - 1) : subsetIndex;
}

void DrawVBOSubmesh(VBO& vbo, const Mesh& mesh, const ChannelAssigns& channels, int subsetIndex)
{
    const int index = ClampSubsetIndex(mesh, subsetIndex);
    if (index < 0)
        return;
    const SubMesh& subMesh = mesh.GetSubMesh(static_cast<uint32_t>(index));
    vbo.DrawVBO(channels, {.firstIndexByte = subMesh.firstByte,
                           .indexCount = subMesh.indexCount,
                           .topology = subMesh.GetTopology(),
                           .firstVertex = subMesh.firstVertex,
                           .vertexCount = subMesh.vertexCount});
}

void DrawMeshSubmesh(const ChannelAssigns& channels, Mesh& mesh, int subsetIndex)
{
    if (VBO* const vbo = mesh.GetSharedVBO(channels.sourceMask))
        DrawVBOSubmesh(*vbo, mesh, channels, subsetIndex);
}

int MeshDrawable::GetSubMeshCount() const
{
    return static_cast<int>(m_Mesh.GetSubMeshCount());
}

const SubMeshRecord& MeshDrawable::GetSubMesh(int index) const
{
    // The index is not clamped here, so it must be below GetSubMeshCount. The record is kept in a
    // member because the interface returns a reference.
    const SubMesh& subMesh = m_Mesh.GetSubMesh(static_cast<uint32_t>(index));
    m_Record = SubMeshRecord{subMesh.firstByte, subMesh.indexCount, subMesh.GetTopology(), subMesh.firstVertex,
                             subMesh.vertexCount};
    return m_Record;
}

VBO* MeshDrawable::GetSharedVBO(uint32_t channelMask)
{
    return m_Mesh.GetSharedVBO(channelMask);
}
