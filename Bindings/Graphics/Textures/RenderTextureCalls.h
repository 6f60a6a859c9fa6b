#pragma once

#include "Runtime/Camera/CameraTypes.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferManager.h"

// Render textures as scripts make them.

// Makes the native texture of a new managed one, reset and bound; its surfaces are made on
// first use.
void CreateRenderTextureForScript(const ScriptingObjectArg<RenderTexture>& wrapper);
// The depth buffer in bits as scripts give it: 0 or less none, up to 16 a 16-bit buffer, more a
// 24-bit one; read back as 0, 16 or 24.
void SetRenderTextureDepthBits(RenderTexture& texture, int bits);
int GetRenderTextureDepthBits(const RenderTexture& texture);
// Depth bits as SetRenderTextureDepthBits reads them, as a depth format code.
DepthBufferFormat RenderTextureDepthFormatOfBits(int bits);
bool RenderTextureIsPowerOfTwo(const RenderTexture& texture);

// The pool's temporaries for scripts: contents are discarded when a free one is handed out again.
RenderTexture* GetTemporaryRenderTexture(int width, int height, int depthBits, RenderTextureFormat format,
                                         RenderTextureReadWrite readWrite, int antiAliasing);
void ReleaseTemporaryRenderTexture(const ScriptingObjectArg<RenderTexture>& texture);

// The colour or depth surface, made first when the texture has none; (0, null) for a wrapper
// whose texture is gone.
void RenderTextureColorBuffer(ScriptingObjectPtr wrapper, CameraRenderBuffer& buffer);
void RenderTextureDepthBuffer(ScriptingObjectPtr wrapper, CameraRenderBuffer& buffer);

// Makes the texture (null: the screen) the target, with sRGB writes as it needs.
void SetActiveRenderTextureForScript(RenderTexture* texture);
void RenderTextureTexelOffset(const ScriptingObjectArg<RenderTexture>& texture, Vector2f& offset);
