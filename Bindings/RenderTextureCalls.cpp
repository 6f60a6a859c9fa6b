/*
 * Creates the native render texture behind a script's wrapper and translates between depth bits
 * and the stored depth format.
 */
#include "Bindings/RenderTextureCalls.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/ScriptingWrapper.h"

namespace
{
enum DepthFormat
{
    kDepthNone = 0,
    kDepth16 = 1,
    kDepth24 = 2
};
}

void CreateRenderTextureForScript(const ScriptingObjectArg<RenderTexture>& wrapper)
{
    RenderTexture& texture =
        *static_cast<RenderTexture*>(Object::Produce(ClassID(RenderTexture), 0, kMemBaseObject, kCreateObjectDefault));
    texture.Reset();
    // Bound before the texture awakes, so the wrapper is already in place while it does.
    BindScriptingWrapper(wrapper.GetWrapper(), &texture);
    texture.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

void SetRenderTextureDepthBits(RenderTexture& texture, int bits)
{
    // Rounds up to the next format and stops at 24: 1 to 16 give 16 bits, 17 and 32 both give 24,
    // and 0 or less gives none. Reading back returns the rounded figure.
    texture.SetDepthFormat(bits <= 0 ? kDepthNone : bits <= 16 ? kDepth16 : kDepth24);
}

int GetRenderTextureDepthBits(const RenderTexture& texture)
{
    switch (texture.GetDepthFormat())
    {
        case kDepth16:
            return 16;
        case kDepth24:
            return 24;
        default:
            return 0;
    }
}
