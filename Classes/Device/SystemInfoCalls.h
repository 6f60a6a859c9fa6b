#pragma once

#include "Runtime/Graphics/TextureFormat.h"

// The native halves of the scripts' SystemInfo calls that are more than a read of the device
// information or the graphics capabilities. Main thread only.

// Render textures usable, the depth render-texture format, shader level 20 or more, the device's
// shadow-map support and image effects.
bool ScriptSystemSupportsShadows();
bool ScriptSystemSupportsRenderToCubemap();
// Render textures usable and programmable shading, which image effects are drawn with.
bool ScriptSystemSupportsImageEffects();
// 0 whenever render textures are not usable.
int ScriptSystemRenderTargetCount();
// False for a value outside the render-texture format table.
bool ScriptSystemSupportsRenderTextureFormat(RenderTextureFormat format);
// The machine identifier begins with "iPhone"; decided once.
bool ScriptSystemSupportsVibration();
