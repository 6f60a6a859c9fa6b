/*
 * Creates cube maps and volume textures for script objects and moves their pixels between native
 * storage and managed colour arrays. Both creators keep one order: produce, reset, initialise,
 * then bind to the wrapper, with a refused initialisation going to RefuseTextureCreation before
 * any binding. The cube map pixel calls pass RequireReadableTexture before touching pixels. The
 * array readers first work out the sides of the mip level, make a managed array of that size and
 * let the texture write straight into its elements.
 */
#include "Bindings/Graphics/Textures/CubemapCalls.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"

namespace
{
// max(1, side >> level), the shift held within 0..31.
int64_t VolumeLevelSide(int side, int mipLevel)
{
    // A side of 64 gives 16 at level 2 and 1 at level 9, where the shift alone would give 0. A
    // negative level is sized as level 0.
    return std::max(1, side >> std::clamp(mipLevel, 0, 31));
}

ScriptingArrayPtr NewVolumeColorArray(int64_t count)
{
    return CreateScriptingArray(GetScriptingManager().GetCommonClasses().color, static_cast<int>(count));
}
}

void CreateCubemapForScript(const ScriptingObjectArg<Cubemap>& wrapper, int size, TextureFormat format, bool mipMaps)
{
    Cubemap& cubemap = *static_cast<Cubemap*>(Object::Produce(ClassID(Cubemap), 0, kMemBaseObject, kCreateObjectDefault));
    cubemap.Reset();
    // RefuseTextureCreation destroys the object and does not return, so a refused cube map never
    // reaches the wrapper.
    if (!cubemap.InitTexture(size, size, format, mipMaps))
        RefuseTextureCreation(cubemap);
    BindTextureForScript(wrapper.GetWrapper(), cubemap);
}

void SetCubemapPixel(Cubemap& cubemap, CubemapFace face, int x, int y, const ColorRGBAf& color)
{
    RequireReadableTexture(cubemap);
    cubemap.SetPixel(face, x, y, color);
}

ColorRGBAf CubemapPixel(Cubemap& cubemap, CubemapFace face, int x, int y)
{
    RequireReadableTexture(cubemap);
    return cubemap.GetPixel(face, x, y);
}

ScriptingArrayPtr CubemapFacePixels(Cubemap& cubemap, CubemapFace face, int mipLevel)
{
    RequireReadableTexture(cubemap);
    const int side = static_cast<int>(VolumeLevelSide(cubemap.GetPixelWidth(), mipLevel));
    // A face is square, so the width alone fixes the count: 128 at level 3 gives a side of 16 and
    // 256 colours.
    const ScriptingArrayPtr array = NewVolumeColorArray(static_cast<int64_t>(side) * side);
    cubemap.GetPixels({.width = side, .height = side, .mipLevel = mipLevel, .image = face},
                      GetScriptingArrayElements<ColorRGBAf>(array));
    return array;
}

void SetCubemapFacePixels(Cubemap& cubemap, const ScriptingArrayArg<ColorRGBAf>& colors, CubemapFace face, int mipLevel)
{
    RequireReadableTexture(cubemap);
    const int side = static_cast<int>(VolumeLevelSide(cubemap.GetPixelWidth(), mipLevel));
    cubemap.SetPixels({.width = side, .height = side, .mipLevel = mipLevel, .image = face},
                      static_cast<int>(colors.size()), colors.data());
}

void CreateTexture3DForScript(const ScriptingObjectArg<Texture3D>& wrapper, int width, int height, int depth,
                              TextureFormat format, bool mipMaps)
{
    Texture3D& texture =
        *static_cast<Texture3D*>(Object::Produce(ClassID(Texture3D), 0, kMemBaseObject, kCreateObjectDefault));
    texture.Reset();
    // As for the cube map, binding is reached only when Init accepted the sizes and format.
    if (!texture.Init(width, height, depth, format, mipMaps))
        RefuseTextureCreation(texture);
    BindTextureForScript(wrapper.GetWrapper(), texture);
}

ScriptingArrayPtr Texture3DPixels(const Texture3D& texture, int mipLevel)
{
    // Each dimension shrinks on its own and stops at 1: a 64 x 32 x 4 texture at level 3 gives 8 *
    // 4 * 1 = 32 colours.
    const int64_t count = VolumeLevelSide(texture.GetPixelWidth(), mipLevel) *
                          VolumeLevelSide(texture.GetPixelHeight(), mipLevel) *
                          VolumeLevelSide(texture.GetDepth(), mipLevel);
    const ScriptingArrayPtr array = NewVolumeColorArray(count);
    texture.GetPixels(GetScriptingArrayElements<ColorRGBAf>(array), mipLevel);
    return array;
}

void SetTexture3DPixels(Texture3D& texture, const ScriptingArrayArg<ColorRGBAf>& colors, int mipLevel)
{
    texture.SetPixels(static_cast<int>(colors.size()), colors.data(), mipLevel);
}
