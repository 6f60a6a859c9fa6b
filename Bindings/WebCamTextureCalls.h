#pragma once

#include "Runtime/Math/Color.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Textures/WebCamTexture.h"

// The camera textures as scripts use them.

// The managed WebCamDevice as the runtime lays it out: the name, then the flags.
struct ScriptingWebCamDevice
{
    ScriptingObjectPtr name;
    int flags;
};

// Makes the native texture of a new managed one, woken and bound, with what was asked of it.
void CreateWebCamTextureForScript(const ScriptingObjectArg<WebCamTexture>& wrapper, const ScriptingStringArg& device,
                                  int requestedWidth, int requestedHeight, int requestedFPS);
// The stored name; else the first camera's, or "no camera available." without one.
EngineString GetWebCamTextureDeviceName(const WebCamTexture& texture);
// One WebCamDevice a camera of the device list, in its order.
ScriptingArrayPtr GetWebCamDevicesForScript();
// (0, 0, 0, 0) with an error while the capture is not running or the texture is not readable.
ColorRGBAf GetWebCamTexturePixel(const WebCamTexture& texture, int x, int y);
// Always an array of blockWidth x blockHeight colours; zeroed, with an error, when the capture is
// not running, the texture is not readable or the block does not lie inside the image.
ScriptingArrayPtr GetWebCamTexturePixels(const WebCamTexture& texture, int x, int y, int blockWidth, int blockHeight);
// The whole image as 32-bit colours, into the given array (it must hold width x height) or a new
// one; null, with an error, for an array of another length.
ScriptingArrayPtr GetWebCamTexturePixels32(const WebCamTexture& texture, ScriptingArrayPtr colors);
