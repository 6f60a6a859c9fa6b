#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/BaseClasses/AnimationBinding.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Textures/Sprite.h"

// The renderer that draws one sprite tinted by a colour. Every draw copies the sprite's vertices
// into the device's dynamic buffer; runs of sprites of one pass share dynamic batches of up to
// 2048 indices. The sprite's texture reaches the shader through the renderer's property block as
// _MainTex with its texel size, so one material serves every sprite. Main thread only.
class SpriteRenderer : public Renderer
{
    TAMSO_OBJECT_CLASS(SpriteRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

public:
    SpriteRenderer(MemLabelId label, ObjectCreationMode mode);

    // The default-material hook after graphics start-up, the sprite binding and the batch
    // routine for sprites; the clean-up removes them.
    static void InitializeClass();
    static void CleanupClass();
    // Takes "Sprites-Default.mat" from the built-in resources (the after-graphics hook).
    static void LoadDefaultSpriteMaterial();
    static PPtr<Tamso::Material> GetDefaultSpriteMaterial();

    void AwakeAfterLoad(AwakeFromLoadMode awakeMode) override;
    // One material slot holding the default sprite material.
    void ResetFromContext() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;

    // Draws the sprite now with the device's current matrices; the subset is not used.
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    bool RefusesBatching() const override { return false; }
    // A run of batch instances as dynamic batches of at most 2048 indices.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);

    void SetSprite(PPtr<Sprite> sprite);
    PPtr<Sprite> GetSprite() const { return m_Sprite; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }

private:
    // _MainTex and _MainTex_TexelSize of the sprite's texture into the property block.
    void UpdateSpriteProperties();

    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};

// The colour as the sprite vertices carry it: in linear colour space red, green and blue are
// converted from gamma first; each component is clamped to 0..1 (NaN is 0) and rounded to a byte.
ColorRGBA32 ConvertSpriteColor(const ColorRGBAf& color, bool linearColorSpace);

// Animates the sprite: object-reference curves named exactly "m_Sprite".
class SpriteRendererAnimationBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve&) const override { return 0.0f; }
    void SetFloatValue(const BoundCurve&, float) const override {}
    void SetObjectReference(const BoundCurve& bound, int instanceID) const override;
    int GetObjectReference(const BoundCurve& bound) const override;
    bool ParseAttributeName(const char* name, bool isObjectReference, uint32_t& attribute) const override;
    // Returns the sprite class ID.
    int BindToTarget(Tamso::Component& target, uint32_t attribute, BoundCurve& bound) const override;
};

// The custom binding type of the sprite binding in the registry.
enum
{
    kSpriteRendererSpriteBinding = 23
};

void RegisterSpriteRendererClass();
