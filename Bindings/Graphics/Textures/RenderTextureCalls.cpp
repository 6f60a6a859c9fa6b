/*
 * Gives scripts render textures of their own, pooled temporaries, the surfaces behind a texture
 * and the choice of the active target. Depth given in bits passes through one conversion for both
 * the setter and the pool, so both round alike. The two buffer getters share a helper that creates
 * missing surfaces, because a surface can be handed out only once it exists.
 */
#include "Bindings/Graphics/Textures/RenderTextureCalls.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Textures/TempBufferManager.h"
#include "Runtime/Math/PowerOfTwo.h"

void CreateRenderTextureForScript(const ScriptingObjectArg<RenderTexture>& wrapper)
{
    RenderTexture& texture =
        *static_cast<RenderTexture*>(Object::Produce(ClassID(RenderTexture), 0, kMemBaseObject, kCreateObjectDefault));
    texture.Reset();
    // The wrapper is linked before the awake step, so the texture already has its managed side
    // when that step runs.
    BindScriptingWrapper(wrapper.GetWrapper(), &texture);
    texture.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

DepthBufferFormat RenderTextureDepthFormatOfBits(int bits)
{
    // So -1 and 0 give none, 1 and 16 the 16-bit format, 17 and 32 the 24-bit one. A script that
    // sets 32 therefore asks for the same format as one that sets 24.
    return bits <= 0 ? kDepthFormatNone : bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

void SetRenderTextureDepthBits(RenderTexture& texture, int bits)
{
    texture.SetDepthFormat(RenderTextureDepthFormatOfBits(bits));
}

int GetRenderTextureDepthBits(const RenderTexture& texture)
{
    switch (texture.GetDepthFormat())
    {
        case kDepthFormat16:
            return 16;
        case kDepthFormat24:
            return 24;
        // No depth buffer, and a format outside the two above, read as 0 bits.
        default:
            return 0;
    }
}

bool RenderTextureIsPowerOfTwo(const RenderTexture& texture)
{
    // Both sides must pass: 256 x 512 is accepted, 256 x 300 is not.
    return IsPowerOfTwo(texture.GetWidth()) && IsPowerOfTwo(texture.GetHeight());
}

RenderTexture* GetTemporaryRenderTexture(int width, int height, int depthBits, RenderTextureFormat format,
                                         RenderTextureReadWrite readWrite, int antiAliasing)
{
    return GetTempBufferManager().GetTempBuffer(width, height, RenderTextureDepthFormatOfBits(depthBits), format,
                                                kTempBufferDiscardOnReuse, readWrite, antiAliasing);
}

void ReleaseTemporaryRenderTexture(const ScriptingObjectArg<RenderTexture>& texture)
{
    // Releasing a null texture does nothing; the pool is not called.
    if (RenderTexture* const released = texture)
        GetTempBufferManager().ReleaseTempBuffer(released);
}

namespace
{
// The texture of the wrapper, its surfaces made when it has none; null when it is gone.
RenderTexture* CreatedRenderTextureOfWrapper(ScriptingObjectPtr wrapper)
{
    RenderTexture* const texture = ScriptingObjectToNative<RenderTexture>(wrapper);
    if (texture != nullptr && !texture->IsCreated())
        texture->Create();
    return texture;
}
}

void RenderTextureColorBuffer(ScriptingObjectPtr wrapper, CameraRenderBuffer& buffer)
{
    // Cleared first, so a wrapper without a texture cannot leave an earlier ID or surface in the
    // caller's buffer.
    buffer = CameraRenderBuffer();
    if (const RenderTexture* const texture = CreatedRenderTextureOfWrapper(wrapper))
    {
        buffer.renderTextureID = texture->GetInstanceID();
        buffer.surface = texture->GetColorSurface();
    }
}

void RenderTextureDepthBuffer(ScriptingObjectPtr wrapper, CameraRenderBuffer& buffer)
{
    // Same steps as for the colour buffer; only the surface taken differs.
    buffer = CameraRenderBuffer();
    if (const RenderTexture* const texture = CreatedRenderTextureOfWrapper(wrapper))
    {
        buffer.renderTextureID = texture->GetInstanceID();
        buffer.surface = texture->GetDepthSurface();
    }
}

void SetActiveRenderTextureForScript(RenderTexture* texture)
{
    RenderTexture::SetActive(texture, 0, -1, 0);
    // Takes the same pointer as SetActive, null included, so the sRGB write state follows the
    // target just chosen.
    SetSRGBWriteForRenderTexture(texture);
}

void RenderTextureTexelOffset(const ScriptingObjectArg<RenderTexture>& texture, Vector2f& offset)
{
    const RenderTexture& self = texture.GetOrThrow();
    // Half a texel on each axis for devices that need it: with a texel size of 1/256 the offset is
    // 0.5/256, about 0.00195. Other devices get zero, so scripts can add the offset without asking
    // which device runs.
    offset = GetGfxDevice().UsesHalfTexelOffset() ? Vector2f(0.5f * self.GetTexelSizeX(), 0.5f * self.GetTexelSizeY())
                                                  : Vector2f(0.0f, 0.0f);
}
