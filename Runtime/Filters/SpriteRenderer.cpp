/*
 * Turns a sprite reference and a colour into draws, singly through Render or in groups through
 * RenderMultiple. A sprite change, by SetSprite, loading or an animation curve, marks the bounds
 * changed and refreshes the property block; the colour is read only at draw time and goes into the
 * vertices. InitializeClass has to run before a renderer fills its block, because it sets up the
 * shader property names, and it also installs RenderMultiple in the render loop's routines. The
 * default material arrives later, through a callback once engine graphics are initialized.
 */
#include "Runtime/Filters/SpriteRenderer.h"

#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/BaseClasses/BuiltinResources.h"
#include "Runtime/BaseClasses/EngineClassList.h"
#include "Runtime/BaseClasses/GlobalCallbacks.h"
#include "Runtime/Camera/Renderers/PassHelpers.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/ColorSpaceConversion.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/Seam.h"

namespace
{
constexpr char kDefaultSpriteMaterialName[] = "Sprites-Default.mat";
constexpr char kSpriteAttributeName[] = "m_Sprite";
// Position, colour and the first texture coordinate.
constexpr uint32_t kSpriteChannelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) |
                                        (1u << kShaderChannelTexCoord0);
// Upper limit for the indices of a shared batch. With quads of 6 indices, 341 sprites (2046
// indices) fit and the 342nd opens a new batch.
constexpr uint32_t kMaxSpriteBatchIndices = 2048;

// Created in InitializeClass and destroyed by hand in CleanupClass, so its lifetime follows the
// class registration and not static destruction.
constinit OwnedPtr<SpriteRendererAnimationBinding, kMemBaseObject> s_SpriteBinding;
PPtr<Tamso::Material> s_DefaultSpriteMaterial;
FastPropertyName s_MainTex;
FastPropertyName s_MainTexTexelSize;

Sprite* SpriteOf(const BatchInstance& instance)
{
    // The unchecked cast relies on the routine sitting in the sprites slot of the batch routines:
    // the renderer of each instance must be a SpriteRenderer.
    return static_cast<SpriteRenderer*>(instance.renderer)->GetSprite();
}

// A missing sprite and a sprite without indices both give 0, so callers need a single test for
// "nothing to draw".
uint32_t IndexCountOf(const Sprite* sprite)
{
    return sprite != nullptr ? static_cast<uint32_t>(sprite->GetRenderData().indices.size()) : 0;
}

uint32_t ColorWord(const ColorRGBA32& color)
{
    uint32_t word;
    // Copies the four colour bytes in memory order, without a pointer cast that would break
    // aliasing rules. The numeric value of the word therefore depends on the byte order of the
    // machine; only its bytes have meaning.
    std::memcpy(&word, &color, sizeof(word));
    return word;
}

uint32_t SpriteVertexColor(const SpriteRenderer& renderer)
{
    // Computed anew for each draw, which is why SetColor can store the colour without marking
    // anything dirty or touching the property block.
    return ColorWord(ConvertSpriteColor(renderer.GetColor(), GetActiveColorSpace() == kLinearColorSpace));
}

// Draws one run as a single dynamic batch. The index and vertex counts are the totals the caller
// summed for the run; they are requested up front, before any sprite is added.
void DrawSpriteBatch(const BatchInstance* instances, size_t count, uint32_t indexCount, uint32_t vertexCount,
                     const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    // One set of properties serves the whole batch, taken from the first instance. RenderMultiple
    // therefore starts a run at an instance that has a sprite, since one without a sprite may
    // still hold the texture of an earlier one.
    if (count > 0)
        static_cast<SpriteRenderer*>(instances[0].renderer)->ApplyCustomProperties(device);
    // If the device refuses the batch, the run is not drawn and EndDynamicBatching must not be
    // reached.
    if (!device.BeginDynamicBatching(channels, kSpriteChannelMask, vertexCount, indexCount, kPrimitiveTriangles))
        return;
    for (size_t i = 0; i < count; ++i)
    {
        const Sprite* const sprite = SpriteOf(instances[i]);
        // Instances without a sprite may lie inside a run; they added nothing to the totals and
        // are passed over here.
        if (IndexCountOf(sprite) == 0)
            continue;
        device.DynamicBatchSprite(&instances[i].xform, sprite->GetDeviceRenderData(),
                                  SpriteVertexColor(*static_cast<SpriteRenderer*>(instances[i].renderer)));
    }
    // The matrix of each instance was handed over with its sprite, so the batch as a whole is
    // closed as unscaled.
    device.SetNormalizeScale(1.0f);
    device.EndDynamicBatching(kNoScaleTransform);
}
}

ColorRGBA32 ConvertSpriteColor(const ColorRGBAf& color, bool linearColorSpace)
{
    float r = color.r, g = color.g, b = color.b;
    // Alpha is coverage and not light, so it stays out of the conversion and gives the same byte
    // in both colour spaces.
    if (linearColorSpace)
    {
        r = GammaToLinearSpace(r);
        g = GammaToLinearSpace(g);
        b = GammaToLinearSpace(b);
    }
    return ColorRGBA32(ColorChannelToByte(r), ColorChannelToByte(g), ColorChannelToByte(b), ColorChannelToByte(color.a));
}

SpriteRenderer::SpriteRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kRendererSprite, label, mode)
{
    SetCastShadows(false);
    SetReceiveShadows(false);
}

template<class TransferFunction>
void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_Color, "m_Color");
}

IMPLEMENT_OBJECT_SERIALIZE(SpriteRenderer)

void SpriteRenderer::InitializeClass()
{
    s_MainTex.Init("_MainTex");
    s_MainTexTexelSize.Init("_MainTex_TexelSize");
    GetGlobalCallbacks().didInitializeEngineGraphics.Register(&SpriteRenderer::LoadDefaultSpriteMaterial);
    s_SpriteBinding = TAMSO_NEW_OWNED(SpriteRendererAnimationBinding, kMemBaseObject)();
    // The registry is optional: without one sprites still draw, but the sprite binding is not
    // registered for animation.
    if (IAnimationBindingRegistry* const registry = Seams::Get<IAnimationBindingRegistry>())
        registry->RegisterBinding(ClassID(SpriteRenderer), kSpriteRendererSpriteBinding, s_SpriteBinding.get());
    // Read, change one slot, write back: the routines that other renderers installed in the same
    // structure must survive.
    BatchRoutines routines = GetRenderLoopBatchRoutines();
    routines.sprites = &SpriteRenderer::RenderMultiple;
    SetRenderLoopBatchRoutines(routines);
}

void SpriteRenderer::CleanupClass()
{
    BatchRoutines routines = GetRenderLoopBatchRoutines();
    // Only the sprite slot is cleared, so that the render loop no longer refers to this class
    // while the other routines stay in place.
    routines.sprites = nullptr;
    SetRenderLoopBatchRoutines(routines);
    GetGlobalCallbacks().didInitializeEngineGraphics.Unregister(&SpriteRenderer::LoadDefaultSpriteMaterial);
    DestroyOwned(s_SpriteBinding);
    s_DefaultSpriteMaterial = PPtr<Tamso::Material>();
}

void SpriteRenderer::LoadDefaultSpriteMaterial()
{
    // A missing resource leaves a reference with instance ID 0. ResetFromContext then assigns that
    // empty reference instead of failing.
    Object* const material = FindRegisteredBuiltinResource(ClassID(Material), kDefaultSpriteMaterialName);
    s_DefaultSpriteMaterial = PPtr<Tamso::Material>(material != nullptr ? material->GetInstanceID() : 0);
}

PPtr<Tamso::Material> SpriteRenderer::GetDefaultSpriteMaterial()
{
    return s_DefaultSpriteMaterial;
}

void SpriteRenderer::AwakeAfterLoad(AwakeFromLoadMode awakeMode)
{
    // Loading writes m_Sprite directly and bypasses SetSprite, so the two follow-up steps of
    // SetSprite are repeated here once the base class is done.
    Super::AwakeAfterLoad(awakeMode);
    BoundsChanged();
    UpdateSpriteProperties();
}

void SpriteRenderer::ResetFromContext()
{
    // The slot has to exist before a material can be put into it.
    SetMaterialCount(1);
    SetMaterial(s_DefaultSpriteMaterial, 0);
}

void SpriteRenderer::SetSprite(PPtr<Sprite> sprite)
{
    // Curves may write the same sprite again and again; the test spares the bounds and property
    // block work when nothing changes.
    if (sprite == m_Sprite)
        return;
    // The assignment comes first because UpdateSpriteProperties reads m_Sprite and not the
    // argument.
    m_Sprite = sprite;
    BoundsChanged();
    UpdateSpriteProperties();
}

void SpriteRenderer::UpdateSpriteProperties()
{
    const Sprite* const sprite = m_Sprite;
    // With no sprite the block keeps its previous contents. They are not used for drawing, as the
    // draw paths stop at an index count of 0.
    if (sprite == nullptr)
        return;
    MaterialPropertyBlock& block = GetOrCreatePropertyBlock();
    const Texture2D* const texture = sprite->GetRenderData().texture;
    // A sprite without a texture still overwrites both properties, with an empty texture ID and
    // zeros, so nothing of the previous sprite's texture stays behind.
    block.SetTexture(s_MainTex.index, kTexDim2D, texture != nullptr ? texture->GetTextureID() : TextureID());
    float texelSize[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (texture != nullptr)
    {
        // x and y hold the texel size, z and w the size in pixels: for a 256 x 128 texture z is
        // 256 and w is 128.
        texelSize[0] = texture->GetTexelSizeX();
        texelSize[1] = texture->GetTexelSizeY();
        texelSize[2] = static_cast<float>(texture->GetPixelWidth());
        texelSize[3] = static_cast<float>(texture->GetPixelHeight());
    }
    block.SetVector(s_MainTexTexelSize.index, texelSize);
    // Has to follow both writes, or the hash would describe the old block contents.
    UpdatePropertyBlockHash();
}

void SpriteRenderer::UpdateLocalAABB()
{
    const Sprite* const sprite = m_Sprite;
    // Without a sprite the bounds shrink to a point at the local origin.
    SetLocalAABB(sprite != nullptr ? sprite->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
}

void SpriteRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    // Of the type computed with the matrix only the odd-negative-scale bit is kept, and the
    // non-uniform bit is then added. A sprite mirrored by a scale of (-1, 1, 1) thus ends up with
    // both bits.
    if (m_TransformDirty)
    {
        info.invScale = 1.0f;
        // Always treated as non-uniformly scaled, so that the shaders normalize the normals.
        info.transformType = (GetRenderingTransform().CalculateWorldMatrixCached(info.worldMatrix) & TransformTypeOddNegativeScale) |
                             TransformTypeNonUniformScale;
    }
    // Local bounds must be current before the world box is derived from them. That last step runs
    // on each call, so it covers a moved transform and a changed sprite alike.
    if (m_BoundsDirty)
        UpdateLocalAABB();
    TransformAABBByCorners(info.localAABB, info.worldMatrix, info.worldAABB);
}

void SpriteRenderer::Render(int, const ChannelAssigns& channels)
{
    const Sprite* const sprite = m_Sprite;
    const uint32_t indexCount = IndexCountOf(sprite);
    if (indexCount == 0)
        return;
    const SpriteRenderData data = sprite->GetDeviceRenderData();
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t vertexCount = static_cast<uint32_t>(data.VertexCount());
    // The chunk is sized for exactly this sprite. When no chunk is available the draw is dropped,
    // and nothing has to be released.
    if (!vbo.GetChunk(kSpriteChannelMask, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indices))
        return;
    // No matrix is passed: the vertices stay in the sprite's own space and the device's current
    // matrices place them. The index buffer is written as 16-bit values.
    AddSpriteToBatch(static_cast<uint8_t*>(vertices), static_cast<uint16_t*>(indices), nullptr, data,
                     SpriteVertexColor(*this), 0);
    // The chunk is filled and released before it is drawn, and the property block has to be
    // applied before DrawChunk for the texture to take effect.
    vbo.ReleaseChunk(vertexCount, indexCount);
    ApplyCustomProperties(device);
    vbo.DrawChunk(channels);
}

// Gathers consecutive instances greedily, so drawing order is kept. For sprites of 1200, 800 and
// 300 indices the first two make 2000; adding the third would give 2300, so the pair is drawn and
// the third begins the next run.
void SpriteRenderer::RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels)
{
    // The pending run is instances[runStart, i); instances without a sprite in it draw nothing.
    size_t runStart = 0;
    uint32_t runIndices = 0;
    uint32_t runVertices = 0;
    for (size_t i = 0; i < count;)
    {
        const Sprite* const sprite = SpriteOf(instances[i]);
        if (sprite == nullptr)
        {
            // While nothing is pending the start moves past the gap, so that a run opens on a
            // sprite. Once indices are pending, the gap simply stays inside the run.
            if (runIndices == 0)
                runStart = i + 1;
            ++i;
            continue;
        }
        const uint32_t indexCount = IndexCountOf(sprite);
        const uint32_t vertexCount = static_cast<uint32_t>(sprite->GetRenderData().vertices.size());
        // The limit is inclusive: a run of exactly 2048 indices is still one batch.
        if (runIndices + indexCount <= kMaxSpriteBatchIndices)
        {
            if (runIndices == 0)
                runStart = i;
            runIndices += indexCount;
            runVertices += vertexCount;
            ++i;
            continue;
        }
        if (runIndices > 0)
        {
            // This sprite starts the next run and is looked at again.
            DrawSpriteBatch(instances + runStart, i - runStart, runIndices, runVertices, channels);
            runIndices = runVertices = 0;
            runStart = i;
            continue;
        }
        // More than a whole batch on its own.
        DrawSpriteBatch(instances + i, 1, indexCount, vertexCount, channels);
        // Reached only with no pending run, so a sprite of 3000 indices is drawn after everything
        // before it, in a batch of its own.
        ++i;
        runStart = i;
    }
    // The loop draws a run only when the next sprite does not fit, so the last run is still
    // pending here.
    if (runIndices > 0)
        DrawSpriteBatch(instances + runStart, count - runStart, runIndices, runVertices, channels);
}

// ---- the sprite binding ----

void SpriteRendererAnimationBinding::SetObjectReference(const BoundCurve& bound, int instanceID) const
{
    // Going through SetSprite keeps the bounds and the property block in step with the animated
    // value. The cast relies on the target that BindToTarget stored.
    static_cast<SpriteRenderer*>(bound.target)->SetSprite(PPtr<Sprite>(instanceID));
}

int SpriteRendererAnimationBinding::GetObjectReference(const BoundCurve& bound) const
{
    return static_cast<SpriteRenderer*>(bound.target)->GetSprite().GetInstanceID();
}

bool SpriteRendererAnimationBinding::ParseAttributeName(const char* name, bool isObjectReference,
                                                       uint32_t& attribute) const
{
    if (!isObjectReference || std::strcmp(name, kSpriteAttributeName) != 0)
        return false;
    // There is a single animatable attribute, so its number carries no information.
    attribute = 0;
    return true;
}

int SpriteRendererAnimationBinding::BindToTarget(Tamso::Component& target, uint32_t attribute,
                                                 BoundCurve& bound) const
{
    bound.target = &target;
    bound.attribute = attribute;
    // The curve keeps a plain pointer to this binding, so the binding must outlive the curves
    // bound through it.
    bound.binding = this;
    return ClassID(Sprite);
}

void RegisterSpriteRendererClass()
{
    RegisterClassImplementation<SpriteRenderer>(&SpriteRenderer::InitializeClass, nullptr, &SpriteRenderer::CleanupClass);
}
