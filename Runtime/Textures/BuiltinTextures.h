#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/Texture/BuiltinTexturePixels.h"

class Texture2D;
class Cubemap;

// The textures the engine makes in code once graphics start: the shader system's defaults and
// fixed names ("white", "bump", ...), lookup ramps for lighting and the random rotations.

// Makes every built-in texture and binds the device's built-in slots; later calls do nothing.
// Runs as the render settings' post-initialize class callback, once the device exists.
void InitializeBuiltinTextures();

// A width x height texture (hide flags 13, anisotropy 0) filled pixel by pixel and uploaded,
// with its mip chain rebuilt when asked.
Texture2D* CreateBuiltinTexture2D(int width, int height, TextureFormat format, BuiltinPixelFunction function,
                                  bool mipMaps);
// size x size faces, filled and uploaded, then clamped.
Cubemap* CreateBuiltinCubemap(int size, TextureFormat format, BuiltinPixelFunction function);
// Calls the function for every pixel of the top level of every image.
void FillTexturePixels(Texture2D& texture, BuiltinPixelFunction function);

// Binds the 14 built-in slots and publishes each texture's size under "<slot>_TexelSize"; a slot
// without its texture is cleared.
void BindBuiltinTextures();

Texture2D* GetBuiltinWhiteTexture();
Texture2D* GetBuiltinBlackTexture();
Texture2D* GetBuiltinAttenuationTexture();
Texture2D* GetBuiltinFalloffTexture();
// The default texture of a dimension (2 to 5); 0 for none.
TextureID GetDefaultTextureID(int dimension);
TextureID GetBuiltinBlackTextureID();
