#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Geometry/Polygon2D.h"
#include "Runtime/GfxDevice/DynamicBatching.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Serialize/Transfer/ObjectSerialize.h"
#include "Runtime/Serialize/Transfer/SerializeTraitsBase.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/dynamic_array.h"

// A sprite vertex's bytes are its stored form ({pos, uv}, 20 bytes): arrays of them move in bulk,
// and a reader in resource-image mode leaves them in the image.
template<>
struct SerializeTraits<SpriteVertex>
{
    static const char* GetTypeString() { return "SpriteVertex"; }
    static constexpr bool kIsBasicType = true;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSize = sizeof(SpriteVertex);
    template<class TransferFunction>
    static void Transfer(SpriteVertex& data, TransferFunction& transfer)
    {
        Vector3f pos(data.position[0], data.position[1], data.position[2]);
        Vector2f uv(data.uv[0], data.uv[1]);
        transfer.Transfer(pos, "pos");
        transfer.Transfer(uv, "uv");
        data.position[0] = pos.x;
        data.position[1] = pos.y;
        data.position[2] = pos.z;
        data.uv[0] = uv.x;
        data.uv[1] = uv.y;
    }
};

// The geometry a sprite is made with: its whole rectangle, or tight around its pixels.
enum SpriteMeshType : int
{
    kSpriteMeshTypeFullRect = 0,
    kSpriteMeshTypeTight = 1
};

// How a packed sprite was placed in its atlas: bit 1 of its stored settings.
enum SpritePackingMode : int
{
    kSpritePackingTight = 0,
    kSpritePackingRectangle = 1
};

// How a packed sprite may be turned in its atlas: bits 2-5 of its stored settings, so any of the 16
// numbers they hold is kept.
enum SpritePackingRotation : int
{
    kSpritePackingRotationNone = 0,
    kSpritePackingRotationAny = 15
};

// A sprite's geometry in sprite-local units and the texture rectangle it covers.
struct SpriteRenderDataStore
{
    PPtr<Texture2D> texture;
    dynamic_array<SpriteVertex> vertices{kMemSprites};
    dynamic_array<uint16_t> indices{kMemSprites};
    Rectf textureRect{0, 0, 0, 0};
    // textureRect's origin minus the sprite rectangle's origin, in pixels.
    Vector2f textureRectOffset{0, 0};
    // Bit 0 packed, bit 1 packing mode (1 rectangle, 0 tight), bits 2-5 packing rotation.
    uint32_t settingsRaw = 0;

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A rectangle of a 2D texture with a pivot, scaled from pixels to world units, and the mesh that
// draws it.
class Sprite : public NamedObject
{
    TAMSO_OBJECT_CLASS(Sprite, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

public:
    Sprite(MemLabelId label, ObjectCreationMode mode);
    // Releases the attached device buffer through the device.
    ~Sprite() override;

    // Builds the render data over the rectangle (pixels) of the texture; the pivot is normalized
    // to the rectangle. A tight mesh is traced from the alpha of rectangles of at least 32 x 32
    // pixels of textures with CPU pixels; everything else gets a quad.
    void Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                    uint32_t extrude, SpriteMeshType meshType);

    // Refuses render data whose indices name vertices it does not have.
    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;

    const SpriteRenderDataStore& GetRenderData() const { return m_RD; }
    // The geometry as the device's batching takes it.
    SpriteRenderData GetDeviceRenderData() const;
    bool IsPacked() const { return (m_RD.settingsRaw & 1u) != 0; }
    AABB GetBounds() const;

    // The outline of the sprite's pixels as the paths of the polygon, in sprite-local units; a
    // negative extrude means the sprite's own.
    bool GenerateOutline(float detail, int32_t alphaTolerance, bool holeDetection, Polygon2D& polygon, int extrude) const;

    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }

    // A device-side buffer a renderer attached to the sprite, released with it.
    void AttachDeviceBuffer(int32_t handle)
    {
        m_DeviceBuffer = handle;
        m_HasDeviceBuffer = true;
    }
    bool HasDeviceBuffer() const { return m_HasDeviceBuffer; }
    int32_t GetDeviceBuffer() const { return m_DeviceBuffer; }

private:
    void GenerateQuad(const Texture2D& texture);

    Rectf m_Rect{0, 0, 0, 0};
    Vector2f m_Offset{0, 0};
    SpriteRenderDataStore m_RD;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    int32_t m_DeviceBuffer = 0;
    bool m_HasDeviceBuffer = false;
};

// The pixels a sprite's shape is traced from and how the traced outline is simplified.
struct SpriteShapeDesc
{
    Texture2D* texture = nullptr;
    float pixelsToUnits = 100.0f;  // texture pixels per sprite-local unit
    Rectf rect{0, 0, 0, 0};        // pixels of the texture; clamped to its data
    Vector2f offset{0, 0};         // pixels from the rectangle's centre to the sprite's origin
    float detail = -1.0f;          // 0: every traced corner, 1: the fewest; below 0: chosen from the area
    int32_t alphaTolerance = 0;    // a pixel of a higher alpha is solid
    bool holeDetection = true;
    uint32_t extrude = 1;          // pixels the solid pixels grow by, held between 1 and 32
    int simplifyMode = 1;          // the outline generator's simplification mode
};

// Where a traced shape goes; each output is optional.
struct SpriteShapeOutput
{
    Polygon2D* polygon = nullptr;                      // one path per outline
    dynamic_array<SpriteVertex>* vertices = nullptr;   // the tessellated outlines
    dynamic_array<uint16_t>* indices = nullptr;
    Rectf* bounds = nullptr;                           // pixels from the corner of the clamped rectangle
};

// Traces the pixels of the texture's rectangle and maps the outcome to sprite-local units around
// the offset. False without a texture or without pixels to read.
bool GenerateSpriteShape(const SpriteShapeDesc& desc, const SpriteShapeOutput& output);
