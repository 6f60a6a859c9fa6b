#pragma once

#include <cstdint>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Runtime/Textures/Texture2D.h"

// The bodies of the texture and 2D texture internal calls that are more than a forward. The
// pixel calls raise TamsoException for a texture without the readable flag before anything else.

// Raises "Texture '<name>' is not readable, ..." when the texture lacks the readable flag.
void RequireReadableTexture(const Texture2D& texture);
// Raises "Failed to create texture because of invalid parameters." after destroying the texture
// of a refused creation.
[[noreturn]] void RefuseTextureCreation(Object& texture);
// Binds the texture made for a managed one and gives it its after-load initialisation.
void BindTextureForScript(ScriptingObjectPtr wrapper, Texture& texture);

void TextureTexelSize(const ScriptingObjectArg<Texture>& texture, Vector2f& output);

void CreateTexture2DForScript(const ScriptingObjectArg<Texture2D>& wrapper, int width, int height, TextureFormat format,
                              bool mipMaps, bool linear, void* nativeTexture);
void UpdateExternalTexture2D(Texture2D& texture, void* nativeTexture);
void SetTexture2DPixel(Texture2D& texture, int x, int y, const ColorRGBAf& color);
ColorRGBAf Texture2DPixel(Texture2D& texture, int x, int y);
ColorRGBAf Texture2DPixelBilinear(Texture2D& texture, float u, float v);
void SetTexture2DPixels(Texture2D& texture, int x, int y, int blockWidth, int blockHeight,
                        const ScriptingArrayArg<ColorRGBAf>& colors, int mipLevel);
void SetTexture2DPixels32(Texture2D& texture, const ScriptingArrayArg<ColorRGBA32>& colors, int mipLevel);
bool LoadTexture2DImage(Texture2D& texture, const ScriptingArrayArg<uint8_t>& data);
void LoadTexture2DRawData(Texture2D& texture, const ScriptingArrayArg<uint8_t>& data);
// An empty array for a block of negative size or outside the level, checked before the array
// is made; zeros where the texture refuses to fill it.
ScriptingArrayPtr Texture2DPixels(Texture2D& texture, int x, int y, int blockWidth, int blockHeight, int mipLevel);
ScriptingArrayPtr Texture2DPixels32(Texture2D& texture, int mipLevel);
void ApplyTexture2D(Texture2D& texture, bool updateMipmaps, bool makeNoLongerReadable);
bool ResizeTexture2DKeepingFormat(Texture2D& texture, int width, int height);
ScriptingArrayPtr PackTexturesForScript(Texture2D& atlas, const ScriptingObjectArrayArg<Texture2D>& textures, int padding,
                                        int maximumAtlasSize, bool makeNoLongerReadable);
void ReadTexture2DPixels(Texture2D& texture, const Rectf& source, int destX, int destY, bool rebuildMipMaps);
ScriptingArrayPtr EncodeTexture2DToPNG(Texture2D& texture);
