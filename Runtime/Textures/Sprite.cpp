/*
 * Builds, loads and describes the flat mesh that draws a rectangle of a texture. Initialize turns
 * rectangle, pivot and scale into a mesh, traced through GenerateSpriteShape where possible and
 * made by GenerateQuad otherwise. A stored sprite gets the same data through Transfer, and
 * AwakeAfterLoad then checks its indices. The getters compute from the members these two routes
 * fill, so their answers follow whichever ran last.
 */
#include "Runtime/Textures/Sprite.h"

#include <type_traits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/Streams/StreamedBinaryRead.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/Word.h"

namespace
{
constexpr int kMinTightMeshSide = 32;
}

template<class TransferFunction>
void SpriteRenderDataStore::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryRead>)
    {
        // In resource-image mode both arrays lie in the image, not just the first field.
        CachedReader& reader = transfer.GetCachedReader();
        // Remembered now because reading the vertices may switch the image off, and the indices
        // need it too.
        const ResourceImage* const active = reader.GetActiveResourceImage();
        transfer.Transfer(vertices, "vertices");
        for (int i = 0; active != nullptr && i < kResourceImageCount; ++i)
            if (reader.GetResourceImageGroup().images[i] == active)
                reader.SetActiveResourceImage(static_cast<ResourceImageIndex>(i));
    }
    else
    {
        transfer.Transfer(vertices, "vertices");
    }
    transfer.Transfer(indices, "indices");
    // Indices take 2 bytes each, so an odd count such as 3 ends off a 4-byte boundary.
    transfer.Align();
    transfer.Transfer(textureRect, "textureRect");
    transfer.Transfer(textureRectOffset, "textureRectOffset");
    transfer.Transfer(settingsRaw, "settingsRaw");
}

Sprite::Sprite(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

Sprite::~Sprite()
{
    // A separate flag marks attachment, because handle 0 is also the member's default.
    if (!m_HasDeviceBuffer)
        return;
    if (GfxDevice* const device = GetUncheckedGfxDevice())
        device->BufferHook119(static_cast<uint32_t>(m_DeviceBuffer));
}

template<class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Sprite)

void Sprite::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    const size_t vertexCount = m_RD.vertices.size();
    // Indices must form whole triangles and stay below the vertex count: with 4 vertices, index 3
    // is accepted and 4 is not. An empty mesh passes.
    bool sound = m_RD.indices.size() % 3 == 0;
    for (const uint16_t index : m_RD.indices)
        sound = sound && index < vertexCount;
    if (sound)
        return;
    ErrorStringWithID(FormatString("Sprite '%s' has indices that name vertices it does not have (%u vertices); it draws nothing",
                                   GetName(), static_cast<unsigned>(vertexCount))
                          .c_str(),
                      GetInstanceID());
    m_RD.vertices.clear();
    m_RD.indices.clear();
}

void Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                        uint32_t extrude, SpriteMeshType meshType)
{
    m_Rect = rect;
    // Distance in pixels from the rectangle's centre to the pivot: 100 wide with pivot x 0 gives
    // -50, which GenerateQuad subtracts to put the left edge at 0.
    m_Offset = Vector2f(rect.width * (pivot.x - 0.5f), rect.height * (pivot.y - 0.5f));
    m_PixelsToUnits = pixelsToUnits;
    m_Extrude = extrude;
    m_RD.texture = texture;
    m_RD.vertices.clear();
    m_RD.indices.clear();
    if (texture == nullptr)
        return;

    const bool tight = meshType == kSpriteMeshTypeTight && rect.width >= kMinTightMeshSide &&
                       rect.height >= kMinTightMeshSide && texture->GetRawImageData() != nullptr && texture->IsReadable();
    Rectf shapeRect;
    const SpriteShapeDesc shape = {
        .texture = texture, .pixelsToUnits = m_PixelsToUnits, .rect = m_Rect, .offset = m_Offset, .extrude = m_Extrude};
    // Tracing can succeed and still give no triangles, for example when no pixel is solid. The
    // quad then takes over, and GenerateQuad clears whatever the trace wrote.
    if (tight &&
        GenerateSpriteShape(shape, {.vertices = &m_RD.vertices, .indices = &m_RD.indices, .bounds = &shapeRect}) &&
        !m_RD.indices.empty())
    {
        // The bounds count from the traced corner, so a shape at (3, 5) in a rectangle at (64, 0)
        // lands at (67, 5) in the texture, and textureRectOffset becomes (3, 5).
        m_RD.textureRect = Rectf(shapeRect.x + m_Rect.x, shapeRect.y + m_Rect.y, shapeRect.width, shapeRect.height);
    }
    else
    {
        GenerateQuad(*texture);
        m_RD.textureRect = m_Rect;
    }
    m_RD.textureRectOffset = Vector2f(m_RD.textureRect.x - m_Rect.x, m_RD.textureRect.y - m_Rect.y);
}

void Sprite::GenerateQuad(const Texture2D& texture)
{
    const float s = 1.0f / m_PixelsToUnits;
    const float w = m_Rect.width, h = m_Rect.height;
    const float left = -(w / 2) * s - m_Offset.x * s;
    const float right = (w / 2) * s - m_Offset.x * s;
    const float top = (h / 2) * s - m_Offset.y * s;
    const float bottom = -(h / 2) * s - m_Offset.y * s;
    // Texture coordinates divide by the device size, which may be padded beyond the pixel data: x
    // 64 in a device width of 128 gives 0.5.
    const float tw = static_cast<float>(texture.GetDeviceWidth());
    const float th = static_cast<float>(texture.GetDeviceHeight());
    const float uL = m_Rect.x / tw, uR = (m_Rect.x + w) / tw;
    const float vB = m_Rect.y / th, vT = (m_Rect.y + h) / th;
    m_RD.vertices.clear();
    m_RD.vertices.push_back(SpriteVertex{{left, top, 0}, {uL, vT}});
    m_RD.vertices.push_back(SpriteVertex{{right, top, 0}, {uR, vT}});
    m_RD.vertices.push_back(SpriteVertex{{left, bottom, 0}, {uL, vB}});
    m_RD.vertices.push_back(SpriteVertex{{right, bottom, 0}, {uR, vB}});
    m_RD.indices.clear();
    // The triangles share the edge from top right to bottom left, and both run clockwise with y
    // up.
    for (const uint16_t index : {0, 1, 2, 2, 1, 3})
        m_RD.indices.push_back(index);
}

// Hands out pointers into m_RD without copying, so they hold only until the arrays change or the
// sprite goes. An empty mesh gives equal begin and end.
SpriteRenderData Sprite::GetDeviceRenderData() const
{
    SpriteRenderData data;
    data.verticesBegin = m_RD.vertices.data();
    data.verticesEnd = m_RD.vertices.data() + m_RD.vertices.size();
    data.indicesBegin = m_RD.indices.data();
    data.indicesEnd = m_RD.indices.data() + m_RD.indices.size();
    return data;
}

AABB Sprite::GetBounds() const
{
    return AABB(Vector3f(-m_Offset.x / m_PixelsToUnits, -m_Offset.y / m_PixelsToUnits, 0.0f),
                Vector3f(m_Rect.width / 2 / m_PixelsToUnits, m_Rect.height / 2 / m_PixelsToUnits, 0.1f));
}

// Asks for the polygon alone, so GenerateSpriteShape skips the tessellation.
bool Sprite::GenerateOutline(float detail, int32_t alphaTolerance, bool holeDetection, Polygon2D& polygon,
                             int extrude) const
{
    const uint32_t grow = extrude < 0 ? m_Extrude : static_cast<uint32_t>(extrude);
    return GenerateSpriteShape({.texture = m_RD.texture,
                                .pixelsToUnits = m_PixelsToUnits,
                                .rect = m_Rect,
                                .offset = m_Offset,
                                .detail = detail,
                                .alphaTolerance = alphaTolerance,
                                .holeDetection = holeDetection,
                                .extrude = grow},
                               {.polygon = &polygon});
}
