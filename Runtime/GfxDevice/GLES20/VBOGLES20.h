#pragma once

#include <GLES2/gl2.h>

#include "Runtime/GfxDevice/VBO.h"

// The vertex buffer of a mesh on the GLES2 device: vertex streams in one GL buffer (three in
// turn when a stream is streamed) and 16-bit indices in an element buffer. On tile-based GPUs
// small streamed vertices and small dynamic indices are drawn from client memory instead.
class GLES2VBO : public BufferedVBO
{
public:
    GLES2VBO() = default;
    ~GLES2VBO() override;

    void UpdateVertexData(const VertexBufferData& data) override;
    void UpdateIndexData(const IndexBufferData& data) override;
    void DrawVBO(const ChannelAssigns& channels, const IndexedDrawDesc& draw) override;
    void DrawCustomIndexed(const ChannelAssigns& channels, const CustomIndexedDrawDesc& draw) override;
    void Recreate() override;

    bool MapVertexStream(VertexStreamMapping& out, int stream) override;
    void UnmapVertexStream(int stream) override;

    bool IsVertexBufferLost() const override { return m_VertexBuffers[m_CurrentVertexBuffer] == 0 && m_VerticesInBuffer; }
    bool IsIndexBufferLost() const override { return m_IndexBuffer == 0 && m_IndicesInBuffer; }
    bool IsUsingSourceVertices() const override { return m_VertexBuffers[0] == 0; }
    bool IsUsingSourceIndices() const override { return m_IndexBuffer == 0; }
    int GetSourceVertexBufferSize() const override { return 0; }
    void ForgetGpuBuffers() override;

    bool AreVerticesInBuffer() const { return m_VerticesInBuffer; }
    bool AreIndicesInBuffer() const { return m_IndicesInBuffer; }
    GLuint GetVertexBuffer(int index) const { return m_VertexBuffers[index]; }
    GLuint GetIndexBuffer() const { return m_IndexBuffer; }

private:
    void UploadVertexBuffers(bool recreate);
    void UploadIndexBuffer();
    void ReleaseBuffers();
    void DrawInternal(GLuint vertexBuffer, GLuint indexBuffer, const ChannelAssigns& channels, const void* indices,
                      int indexCount, GfxPrimitiveType topology, int vertexCount);
    bool CanMapBuffers() const;

    const uint16_t* m_IndexData = nullptr;
    int m_IndexCount = 0;
    GLuint m_VertexBuffers[3] = {};
    int m_CurrentVertexBuffer = 0;
    GLuint m_IndexBuffer = 0;
    int m_IndexBufferBytes = 0;
    int m_VertexBufferBytes = 0;  // size of the vertex buffers' storage
    GLenum m_VertexUsage = GL_STATIC_DRAW;
    GLenum m_IndexUsage = GL_STATIC_DRAW;
    bool m_VerticesInBuffer = false;
    bool m_IndicesInBuffer = false;
};
