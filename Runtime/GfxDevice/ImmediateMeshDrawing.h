#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/TransformType.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// One sub-mesh of a mesh.
struct SubMeshRecord
{
    uint32_t firstIndexByte = 0;
    uint32_t indexCount = 0;
    GfxPrimitiveType topology = kPrimitiveTriangles;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

// What drawing a mesh right now needs of it.
class DrawableMesh
{
public:
    virtual ~DrawableMesh() = default;
    virtual int GetSubMeshCount() const = 0;
    virtual const SubMeshRecord& GetSubMesh(int index) const = 0;
    // The mesh's buffer holding at least the channels, its data uploaded again when lost;
    // null when the mesh has no vertices.
    virtual VBO* GetSharedVBO(uint32_t channelMask) = 0;
};

// Draws a sub-mesh from the buffer; an index at or above the count draws the last sub-mesh, and a
// mesh without sub-meshes draws nothing.
void DrawMeshSubmeshVBO(VBO& vbo, const DrawableMesh& mesh, const ChannelAssigns& channels, int subMeshIndex);
void DrawMeshSubmesh(const ChannelAssigns& channels, DrawableMesh& mesh, int subMeshIndex);

// Draws the sub-mesh (every sub-mesh for -1) with the matrix, seen from the current camera when
// there is one (its world-to-camera matrix, else null); the device's view and world matrices
// are restored afterwards.
void DrawMeshNow(const ChannelAssigns& channels, DrawableMesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                 TransformType transformType, const Matrix4x4f* cameraWorldToCamera);
void DrawMeshNowTRS(const ChannelAssigns& channels, DrawableMesh& mesh, const Vector3f& position,
                    const Quaternionf& rotation, int subMeshIndex, const Matrix4x4f* cameraWorldToCamera);
void DrawMeshNowMatrix(const ChannelAssigns& channels, DrawableMesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                       const Matrix4x4f* cameraWorldToCamera);

// Vertex-less geometry; OpenGL ES 2.0 draws neither instanced nor indirect geometry, so those
// requests are refused with an error, as are negative counts.
void DrawProcedural(GfxPrimitiveType topology, int vertexCount, int instanceCount);
void DrawProceduralIndirect(GfxPrimitiveType topology, int computeBufferHandle, uint32_t byteOffset);
