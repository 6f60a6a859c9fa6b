/*
 * Draws meshes and vertex-less geometry at once on the current device. The DrawMeshNow variants
 * set the matrices, pick the sub-meshes and go through DrawMeshSubmesh, which fetches the shared
 * buffer for the channels and issues the draw. Procedural requests bypass meshes and are checked
 * before they reach the device.
 */
#include "Runtime/GfxDevice/ImmediateMeshDrawing.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/Log.h"

void DrawMeshSubmeshVBO(VBO& vbo, const DrawableMesh& mesh, const ChannelAssigns& channels, int subMeshIndex)
{
    const int count = mesh.GetSubMeshCount();
    if (count <= 0)
        return;
    // The unsigned comparison also catches negative indices. With 3 sub-meshes, 5 and -1 both give
    // 2, so a caller that means every sub-mesh by -1 must handle it before this point.
    const int index = static_cast<unsigned>(subMeshIndex) >= static_cast<unsigned>(count) ? count - 1 : subMeshIndex;
    const SubMeshRecord& subMesh = mesh.GetSubMesh(index);
    vbo.DrawVBO(channels, {.firstIndexByte = subMesh.firstIndexByte,
                           .indexCount = subMesh.indexCount,
                           .topology = subMesh.topology,
                           .firstVertex = subMesh.firstVertex,
                           .vertexCount = subMesh.vertexCount});
}

void DrawMeshSubmesh(const ChannelAssigns& channels, DrawableMesh& mesh, int subMeshIndex)
{
    // A mesh that returns no buffer is skipped silently.
    if (VBO* const vbo = mesh.GetSharedVBO(channels.sourceMask))
        DrawMeshSubmeshVBO(*vbo, mesh, channels, subMeshIndex);
}

void DrawMeshNow(const ChannelAssigns& channels, DrawableMesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                 TransformType transformType, const Matrix4x4f* cameraWorldToCamera)
{
    GfxDevice& device = GetGfxDevice();
    // Both matrices are saved as copies, because the setters below replace the device's own
    // values.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    if (cameraWorldToCamera != nullptr)
        device.SetViewMatrix(cameraWorldToCamera->GetPtr());
    device.SetWorldMatrixAndType(matrix.GetPtr(), transformType);
    // The value -1 is expanded here, as further down it would select just the last sub-mesh.
    if (subMeshIndex == -1)
    {
        for (int i = 0; i < mesh.GetSubMeshCount(); ++i)
            DrawMeshSubmesh(channels, mesh, i);
    }
    else
    {
        DrawMeshSubmesh(channels, mesh, subMeshIndex);
    }
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

void DrawMeshNowTRS(const ChannelAssigns& channels, DrawableMesh& mesh, const Vector3f& position,
                    const Quaternionf& rotation, int subMeshIndex, const Matrix4x4f* cameraWorldToCamera)
{
    Matrix4x4f matrix;
    matrix.SetTranslationRotation(position, rotation);
    // The matrix is built from translation and rotation alone, which is what allows the no-scale
    // type.
    DrawMeshNow(channels, mesh, matrix, subMeshIndex, kNoScaleTransform, cameraWorldToCamera);
}

void DrawMeshNowMatrix(const ChannelAssigns& channels, DrawableMesh& mesh, const Matrix4x4f& matrix, int subMeshIndex,
                       const Matrix4x4f* cameraWorldToCamera)
{
    DrawMeshNow(channels, mesh, matrix, subMeshIndex, TransformTypeUniformScale, cameraWorldToCamera);
}

void DrawProcedural(GfxPrimitiveType topology, int vertexCount, int instanceCount)
{
    if (instanceCount >= 2)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    // Past this check the instance count is 0 or 1, since larger counts were refused above.
    if (vertexCount < 0 || instanceCount < 0)
    {
        ErrorString("Graphics.DrawProcedural: the vertex and instance counts cannot be negative");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawProceduralGeometry(topology, vertexCount, instanceCount);
    // At most one instance: the vertices are the amount drawn.
    const int amount = instanceCount == 0 ? 0 : vertexCount;
    // Zero instances still reach the device and are recorded as a draw call, with an amount of 0.
    device.GetFrameStats().AddDrawCall(amount, amount, 0);
}

// Ignores its arguments and draws nothing; each call just logs the error.
void DrawProceduralIndirect(GfxPrimitiveType, int, uint32_t)
{
    ErrorString("Can't do indirect Graphics.DrawProcedural");
}
