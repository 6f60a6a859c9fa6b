/*
 * Draws the cloth found on the same GameObject from a vertex buffer refilled from the cloth's
 * render arrays. While the renderer is out of view, it can hold one pause on the cloth. New
 * simulation results pass through UpdateClothData, which has the cloth bring its arrays up to
 * date, marks them consumed and recomputes the bounds; FillVBO then interleaves the requested
 * channels and uploads them with the indices. The cloth's simulated vertex count is the shared
 * signal for new data, so it must be read before UpdateClothData clears it.
 */
#include "Runtime/Dynamics/ClothRenderer.h"

#include <cstring>

#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace
{
// One bit per shader channel, laid out like the sourceMask that Render receives, so requested,
// available and uploaded sets can be combined with plain bit operations.
constexpr uint32_t kPositionBit = 1u << kShaderChannelVertex;
constexpr uint32_t kNormalBit = 1u << kShaderChannelNormal;
constexpr uint32_t kColorBit = 1u << kShaderChannelColor;
constexpr uint32_t kUV0Bit = 1u << kShaderChannelTexCoord0;
constexpr uint32_t kUV1Bit = 1u << kShaderChannelTexCoord1;
constexpr uint32_t kTangentBit = 1u << kShaderChannelTangent;
const ColorRGBA32 kWhite(0xFFFFFFFFu);

// Returns the position just past the copied bytes, so calls can be chained to pack a vertex
// without padding. The copy is bytewise, so the destination needs no alignment.
uint8_t* Put(uint8_t* destination, const void* value, size_t size)
{
    std::memcpy(destination, value, size);
    return destination + size;
}
}

ClothRenderer::ClothRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kRendererCloth, label, mode)
{
}

ClothRenderer::~ClothRenderer() = default;

template<class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
}

IMPLEMENT_OBJECT_SERIALIZE(ClothRenderer)

void ClothRenderer::Reset()
{
    Super::Reset();
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    GfxDevice* device = GetUncheckedGfxDevice();
    // The buffer is created once and kept over later awakes. Without a device it stays null, and
    // Render and FillVBO then return early.
    if (m_VBO == nullptr && device != nullptr)
    {
        m_VBO = device->CreateVBO();
        m_VBO->SetVertexStreamMode(0, kStreamModeStreamed);
        m_VBO->SetIndicesDynamic(true);
    }
    // With no channel recorded as uploaded, the next Render that asks for at least one channel
    // refills the buffer.
    m_ChannelsInVBO = 0;
    m_MissingChannels = 0;
}

// Looked up on each call instead of cached, so callers must handle null, which is also the result
// when there is no GameObject.
Tamso::InteractiveCloth* ClothRenderer::GetCloth() const
{
    const Tamso::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr
               ? static_cast<Tamso::InteractiveCloth*>(gameObject->QueryComponentDerivedFrom(ClassID(InteractiveCloth)))
               : nullptr;
}

void ClothRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    // Undoes only a pause this renderer added itself. The cloth counts its pauses, so an unmatched
    // release would cancel one held for another reason. m_PauseWhenNotVisible isn't consulted
    // here, so a pause is still released if the setting was switched off meanwhile.
    if (!m_PausedByVisibility)
        return;
    m_PausedByVisibility = false;
    if (Tamso::InteractiveCloth* cloth = GetCloth())
        cloth->ChangePauseCount(false);
}

void ClothRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    Tamso::InteractiveCloth* cloth = GetCloth();
    // The flag keeps this to one pause however often the call repeats: the count goes from 0 to 1
    // and stays there until the renderer is visible again.
    if (!m_PauseWhenNotVisible || m_PausedByVisibility || cloth == nullptr)
        return;
    m_PausedByVisibility = true;
    cloth->ChangePauseCount(true);
}

void ClothRenderer::UpdateClothData()
{
    Tamso::InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr)
        return;
    // The order matters: the cloth processes the new vertices while their count still stands, then
    // the count is cleared, and the bounds are taken from the updated arrays.
    cloth->ProcessMeshData();
    cloth->ClearSimVertexCount();
    ComputeBounds();
}

void ClothRenderer::ComputeBounds()
{
    const Tamso::InteractiveCloth* cloth = GetCloth();
    m_ClothBounds = AABB::zero;
    if (cloth != nullptr && cloth->GetProcessedVertexCount() != 0)
    {
        const dynamic_array<Vector3f>& positions = cloth->GetRenderPositions();
        const size_t count = std::min<size_t>(cloth->GetProcessedVertexCount(), positions.size());
        // Starts as a zero-sized box at the first vertex, not at the origin; otherwise a cloth far
        // from the origin would get bounds stretching back to it.
        m_ClothBounds = AABB(positions[0], Vector3f(0.0f, 0.0f, 0.0f));
        for (size_t i = 1; i < count; ++i)
            m_ClothBounds.Encapsulate(positions[i]);
    }
    BoundsChanged();
    m_BoundsDirty = false;
}

// The vertices are in world space already; the local bounds are the world ones seen from the
// own Transform, without its scale.
void ClothRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    info.worldMatrix.SetIdentity();
    info.invScale = 1.0f;
    info.transformType = kNoScaleTransform;
    // Must come before m_ClothBounds is read below, since this is what recomputes it.
    if (m_BoundsDirty)
        UpdateClothData();
    info.worldAABB = m_ClothBounds;
    Matrix4x4f worldToLocal;
    GetRenderingTransform().GetWorldToLocalMatrixNoScale(worldToLocal);
    TransformAABB(m_ClothBounds, worldToLocal, info.localAABB);
}

void ClothRenderer::Render(int, const ChannelAssigns& channels)
{
    Tamso::InteractiveCloth* cloth = GetCloth();
    // Either count is enough to go on: before the first processing only the simulated count is
    // set, and UpdateClothData below handles those vertices.
    if (cloth == nullptr || m_VBO == nullptr || (cloth->GetProcessedVertexCount() == 0 && cloth->GetSimVertexCount() == 0))
        return;
    const uint32_t requested = channels.sourceMask;
    // Saved before UpdateClothData resets the count to zero.
    const bool newData = cloth->GetSimVertexCount() != 0;
    if ((requested & ~m_ChannelsInVBO) != 0 || newData || m_VBO->IsVertexBufferLost())
    {
        if (newData)
            UpdateClothData();
        FillVBO(requested);
    }
    GfxDevice& device = GetGfxDevice();
    if (GetCustomProperties() != nullptr)
        ApplyCustomProperties(device);
    m_VBO->DrawVBO(channels, {.indexCount = cloth->GetProcessedIndexCount(), .vertexCount = cloth->GetRenderVertexCount()});
}

// One interleaved stream of the channels both asked for and present, in channel order, staged
// in memory and uploaded whole (the device has no buffer mapping).
void ClothRenderer::FillVBO(uint32_t requested)
{
    Tamso::InteractiveCloth* cloth = GetCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    const dynamic_array<Vector3f>& positions = cloth->GetRenderPositions();
    const dynamic_array<Vector3f>& normals = cloth->GetRenderNormals();
    const size_t length = positions.size();
    dynamic_array<ColorRGBA32>& colors = cloth->GetColors();
    // Colours are made to match the positions in length, white where filled in, which is why the
    // colour channel can always be counted as available below.
    if (colors.size() != length)
        colors.resize_initialized(length, kWhite);

    uint32_t available = kPositionBit | kNormalBit | kColorBit;
    // Optional arrays are used only when they have exactly one entry per position; the packing
    // loop indexes them with the same v and has no further check.
    if (cloth->GetUV0().size() == length)
        available |= kUV0Bit;
    if (cloth->GetUV1().size() == length)
        available |= kUV1Bit;
    if (cloth->GetTangents().size() == length)
        available |= kTangentBit;
    m_MissingChannels = requested & ~available;
    const uint32_t used = requested & available;

    VertexBufferData data;
    uint32_t offset = 0;
    // Offsets accumulate over the used channels only. With position, normal and UV0 at 12, 12 and
    // 8 bytes, they are 0, 12 and 24, and the stride is 32.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((used & (1u << channel)) == 0)
            continue;
        ChannelInfo& info = data.channels[channel];
        info.stream = 0;
        info.offset = static_cast<uint8_t>(offset);
        info.format = static_cast<uint8_t>(GetDefaultChannelFormat(channel));
        info.dimension = static_cast<uint8_t>(GetDefaultChannelDimension(channel));
        offset += static_cast<uint32_t>(GetDefaultChannelByteSize(channel));
    }
    const uint32_t stride = offset;
    // The position array can hold spare room for torn vertices, so only the render count is
    // uploaded, capped at the array length to keep the reads in bounds.
    const uint32_t vertexCount = std::min<uint32_t>(cloth->GetRenderVertexCount(), static_cast<uint32_t>(length));
    data.streams[0].channelMask = used;
    data.streams[0].offset = 0;
    data.streams[0].stride = stride;
    data.vertexCount = static_cast<int>(vertexCount);

    dynamic_array<uint8_t> staging(size_t(stride) * vertexCount, kMemTempAlloc);
    uint8_t* out = staging.data();
    // The writes must follow the channel order and byte sizes used for the offsets above; a
    // channel added or moved in one place has to change in the other.
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        if ((used & kPositionBit) != 0)
            out = Put(out, &positions[v], sizeof(Vector3f));
        if ((used & kNormalBit) != 0)
            out = Put(out, &normals[v], sizeof(Vector3f));
        if ((used & kColorBit) != 0)
            out = Put(out, &colors[v], sizeof(ColorRGBA32));
        if ((used & kUV0Bit) != 0)
            out = Put(out, &cloth->GetUV0()[v], sizeof(Vector2f));
        if ((used & kUV1Bit) != 0)
            out = Put(out, &cloth->GetUV1()[v], sizeof(Vector2f));
        if ((used & kTangentBit) != 0)
            out = Put(out, &cloth->GetTangents()[v], sizeof(Vector4f));
    }
    // Points into the temporary staging array, which is freed on return, so the upload has to
    // happen within this function.
    data.buffer = staging.data();
    data.bufferSize = static_cast<int>(staging.size());
    m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
    m_VBO->UpdateVertexData(data);
    // Replaced, not merged: after a fill with position and normal, a draw needing only position
    // reuses the buffer, while one that also needs UV0 triggers a refill.
    m_ChannelsInVBO = used;

    IndexBufferData indices;
    indices.indices = cloth->GetRenderIndices().data();
    // The count is capped at the array size so the upload never reads past the cloth's index
    // array, which is passed directly without staging.
    indices.count = static_cast<int>(std::min<size_t>(cloth->GetRenderIndexCount(), cloth->GetRenderIndices().size()));
    indices.topologyMask = 1u << kPrimitiveTriangles;
    m_VBO->UpdateIndexData(indices);
}
