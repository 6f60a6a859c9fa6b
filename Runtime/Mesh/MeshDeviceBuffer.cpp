/*
 * Keeps a mesh's device buffer in step with its vertex and index data, creating and filling it
 * when a draw asks for it. GetSharedVBO finds out from the dirty flags, the lost-buffer checks and
 * the channels uploaded so far whether the buffer is stale, and UpdateVBO uploads the stale part.
 * The upload descriptions point into the mesh's own memory, so they must be used before the mesh
 * is resized.
 */
#include <algorithm>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"

VBO* Mesh::GetSharedVBO(uint32_t requiredChannels)
{
    const uint32_t wanted = requiredChannels != 0 ? requiredChannels : ChannelBit(kShaderChannelVertex);
    if (m_VBO != nullptr)
    {
        if (m_VBO->IsVertexBufferLost())
            m_VerticesDirty = true;
        if (m_VBO->IsIndexBufferLost())
            m_IndicesDirty = true;
    }
    // Without indices there is no buffer: asking deletes the one there was.
    if ((wanted & ~m_ChannelsInVBO) != 0 || m_VerticesDirty || m_IndicesDirty || m_IndexBuffer.empty())
        UpdateVBO(wanted);
    return m_VBO.get();
}

void Mesh::UpdateVBO(uint32_t channels)
{
    GfxDevice* const device = GetUncheckedGfxDevice();
    // Without a device the dirty flags stay set, so the next request tries again.
    if (device == nullptr)
        return;
    if (m_IndexBuffer.empty())
    {
        DeleteVBO();
        return;
    }
    if (m_VBO == nullptr)
    {
        m_VBO = device->CreateVBO();
        m_VBO->SetHint(m_DeviceBufferHint ? 1 : 0);
    }
    // Channels add up over time: with mask 1 uploaded and 4 asked for, 5 goes up, so passes with
    // different needs do not force an upload at each switch.
    const uint32_t uploaded = channels | m_ChannelsInVBO;
    if (m_VerticesDirty || (channels & ~m_ChannelsInVBO) != 0)
    {
        if (m_IsDynamic)
            m_VBO->SetVertexStreamMode(0, kStreamModeStreamed);
        VertexBufferData vertices;
        GetVertexStreams(uploaded, vertices);
        m_VBO->UpdateVertexData(vertices);
    }
    if (m_IndicesDirty)
    {
        if (m_IsDynamic)
            m_VBO->SetIndicesDynamic(true);
        IndexBufferData indices;
        GetIndexBufferInfo(indices);
        m_VBO->UpdateIndexData(indices);
    }
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    // The requested mask is recorded even for channels the mesh lacks, which keeps the same
    // request from uploading again.
    m_ChannelsInVBO = uploaded;
}

void Mesh::GetVertexStreams(uint32_t channels, VertexBufferData& out)
{
    // Comes first because adding colors can reallocate the vertex data, and everything below must
    // describe the final buffer.
    EnsureColorChannel(channels);
    std::copy(m_VertexData.GetChannels(), m_VertexData.GetChannels() + kShaderChannelCount, out.channels);
    std::copy(m_VertexData.GetStreams(), m_VertexData.GetStreams() + kMaxVertexStreams, out.streams);
    // Without a second uv channel the device reads the first one for it.
    if (m_VertexData.HasChannel(kShaderChannelTexCoord0) && !m_VertexData.HasChannel(kShaderChannelTexCoord1))
    {
        const ChannelInfo& uv = out.channels[kShaderChannelTexCoord0];
        out.channels[kShaderChannelTexCoord1] = uv;
        out.streams[uv.stream].channelMask |= ChannelBit(kShaderChannelTexCoord1);
    }
    out.buffer = m_VertexData.GetDataPtr();
    out.bufferSize = static_cast<int>(m_VertexData.GetDataSize());
    out.vertexCount = static_cast<int>(m_VertexData.GetVertexCount());
}

void Mesh::GetIndexBufferInfo(IndexBufferData& out) const
{
    out.indices = GetIndexBufferData();
    out.count = static_cast<int>(GetTotalIndexCount());
    out.topologyMask = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
    {
        // One bit per topology: values 0 and 4 give the mask 17. The range check keeps the shift
        // defined.
        if (subMesh.topology >= 0 && subMesh.topology < 32)
            out.topologyMask |= 1u << subMesh.topology;
    }
}

bool Mesh::CopyToVBO(uint32_t channels, VBO& vbo)
{
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData vertices;
    GetVertexStreams(channels, vertices);
    vbo.UpdateVertexData(vertices);
    IndexBufferData indices;
    GetIndexBufferInfo(indices);
    vbo.UpdateIndexData(indices);
    return true;
}

void Mesh::DeleteVBO()
{
    if (m_VBO == nullptr)
        return;
    m_VBO.reset();
    m_ChannelsInVBO = 0;
    // A later buffer starts empty: everything is uploaded into it.
    m_VerticesDirty = true;
    m_IndicesDirty = true;
}
