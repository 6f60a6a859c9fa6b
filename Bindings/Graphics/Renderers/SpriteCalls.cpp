#include "Bindings/Graphics/Renderers/SpriteCalls.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Textures/Sprite.h"

namespace
{
// The bits of the packing word.
constexpr uint32_t kSpritePackedBit = 1u;
constexpr uint32_t kSpriteRectanglePackingBit = 2u;
constexpr int kSpritePackingRotationShift = 2;
constexpr uint32_t kSpritePackingRotationMask = 0xFu;

bool IsTightlyPacked(const Sprite& sprite)
{
    const uint32_t settings = sprite.GetRenderData().settingsRaw;
    return (settings & kSpritePackedBit) != 0 && (settings & kSpriteRectanglePackingBit) == 0;
}

uint32_t PackedSpriteSettings(const Sprite& sprite)
{
    if (!sprite.IsPacked())
        RaiseTamsoExceptionMessage("Sprite is not packed.");
    return sprite.GetRenderData().settingsRaw;
}
}

Sprite* CreateSpriteForScripts(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                               uint32_t extrude, SpriteMeshType meshType)
{
    if (texture == nullptr)
        return nullptr;
    Sprite& sprite = *static_cast<Sprite*>(Object::Produce(ClassID(Sprite), 0, kMemBaseObject, kCreateObjectDefault));
    sprite.Reset();
    sprite.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    sprite.Initialize(texture, rect, pivot, pixelsToUnits, extrude, meshType);
    return &sprite;
}

Rectf SpriteTextureRectForScripts(const Sprite& sprite)
{
    if (IsTightlyPacked(sprite))
        RaiseTamsoExceptionMessage("Sprite is not rectangle-packed. TextureRect is invalid.");
    return sprite.GetRenderData().textureRect;
}

void SpriteTextureRectOffsetForScripts(const Sprite& sprite, Vector2f& offset)
{
    if (IsTightlyPacked(sprite))
        RaiseTamsoExceptionMessage("Sprite is not rectangle-packed. TextureRectOffset is invalid.");
    offset = sprite.GetRenderData().textureRectOffset;
}

SpritePackingMode SpritePackingModeForScripts(const Sprite& sprite)
{
    return (PackedSpriteSettings(sprite) & kSpriteRectanglePackingBit) != 0 ? kSpritePackingRectangle : kSpritePackingTight;
}

SpritePackingRotation SpritePackingRotationForScripts(const Sprite& sprite)
{
    return static_cast<SpritePackingRotation>((PackedSpriteSettings(sprite) >> kSpritePackingRotationShift) &
                                              kSpritePackingRotationMask);
}
