/*
 * Declares the script calls that create cube maps and volume textures and read or write their
 * colours, by single texel, whole cube face or whole volume level.
 */
#pragma once

#include "Bindings/Graphics/Textures/TextureCalls.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Texture3D.h"

// The bodies of the cube map and volume texture internal calls that are more than a forward.

void CreateCubemapForScript(const ScriptingObjectArg<Cubemap>& wrapper, int size, TextureFormat format, bool mipMaps);
void SetCubemapPixel(Cubemap& cubemap, CubemapFace face, int x, int y, const ColorRGBAf& color);
ColorRGBAf CubemapPixel(Cubemap& cubemap, CubemapFace face, int x, int y);
// The new array holds side * side colours, the side being the face width halved once per level, at
// least 1.
ScriptingArrayPtr CubemapFacePixels(Cubemap& cubemap, CubemapFace face, int mipLevel);
void SetCubemapFacePixels(Cubemap& cubemap, const ScriptingArrayArg<ColorRGBAf>& colors, CubemapFace face, int mipLevel);

// Refused parameters raise an exception and leave the wrapper unbound.
void CreateTexture3DForScript(const ScriptingObjectArg<Texture3D>& wrapper, int width, int height, int depth,
                              TextureFormat format, bool mipMaps);
ScriptingArrayPtr Texture3DPixels(const Texture3D& texture, int mipLevel);
void SetTexture3DPixels(Texture3D& texture, const ScriptingArrayArg<ColorRGBAf>& colors, int mipLevel);
