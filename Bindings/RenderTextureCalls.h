#pragma once

#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Textures/RenderTexture.h"

// Render textures as scripts make them.

// Makes the native texture of a new managed one, reset and bound; its surfaces are made on
// first use.
void CreateRenderTextureForScript(const ScriptingObjectArg<RenderTexture>& wrapper);
// The depth buffer in bits as scripts give it: 0 or less none, up to 16 a 16-bit buffer, more a
// 24-bit one; read back as 0, 16 or 24.
void SetRenderTextureDepthBits(RenderTexture& texture, int bits);
int GetRenderTextureDepthBits(const RenderTexture& texture);
