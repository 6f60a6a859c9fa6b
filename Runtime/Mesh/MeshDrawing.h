#pragma once

#include "Runtime/GfxDevice/ImmediateMeshDrawing.h"
#include "Runtime/GfxDevice/VBO.h"

class Mesh;

// Submesh draws from a mesh's device buffer. An index at or past the submesh count draws the
// last submesh; a mesh without submeshes, or without indices (no device buffer), draws nothing.

// Draws from the given buffer, which holds the mesh's data.
void DrawVBOSubmesh(VBO& vbo, const Mesh& mesh, const ChannelAssigns& channels, int subsetIndex);
// Draws from the mesh's shared buffer, brought up to date for the pass's source channels.
void DrawMeshSubmesh(const ChannelAssigns& channels, Mesh& mesh, int subsetIndex);
// The submesh a subset index draws: clamped to the last one; -1 without submeshes.
int ClampSubsetIndex(const Mesh& mesh, int subsetIndex);

// A mesh as the device's immediate drawing sees it, for as long as the mesh lives.
class MeshDrawable final : public DrawableMesh
{
public:
    explicit MeshDrawable(Mesh& mesh) : m_Mesh(mesh) {}

    int GetSubMeshCount() const override;
    // Valid until the next call.
    const SubMeshRecord& GetSubMesh(int index) const override;
    VBO* GetSharedVBO(uint32_t channelMask) override;

private:
    Mesh& m_Mesh;
    mutable SubMeshRecord m_Record;
};
