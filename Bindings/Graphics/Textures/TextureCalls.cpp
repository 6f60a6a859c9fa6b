/*
 * Carries out the texture calls of scripts: creation, single and block pixel access, image
 * loading, resizing, atlas packing, screen reads and PNG encoding. Creation produces a native
 * object, allocates its image, and binds it to the managed wrapper only on success. Calls that
 * hand pixels to or from scripts mostly start with RequireReadableTexture, which leaves by an
 * exception. Results travel back in newly made managed arrays, whose element classes come from the
 * scripting manager. The readable check, the refusal and the binding step also serve the cube map
 * and volume texture calls.
 */
#include "Bindings/Graphics/Textures/TextureCalls.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/PixelCoordinate.h"
#include "Runtime/Mono/ManagedClasses/CommonScriptingClasses.h"
#include "Runtime/Mono/ManagedClasses/ScriptingManager.h"
#include "Runtime/Mono/Marshalling/ScriptingArrays.h"
#include "Runtime/Mono/Marshalling/ScriptingExceptions.h"
#include "Runtime/Mono/Marshalling/ScriptingWrapper.h"
#include "Runtime/Scene/ObjectDestruction.h"
#include "Runtime/Textures/TextureImageLoading.h"
#include "Runtime/Textures/TexturePacking.h"
#include "Runtime/Utilities/Log.h"

namespace
{
const CommonScriptingClasses& TextureArrayClasses()
{
    return GetScriptingManager().GetCommonClasses();
}

ScriptingArrayPtr NewColorArray(int64_t count)
{
    return CreateScriptingArray(TextureArrayClasses().color, static_cast<int>(count));
}
}

// Callers make no test of their own after this call; they rely on the exception to keep them from
// the pixel access that follows.
void RequireReadableTexture(const Texture2D& texture)
{
    if (!texture.IsReadable())
        RaiseTamsoException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can "
                            "make the texture readable in the Texture Import Settings.",
                            texture.GetName());
}

void RefuseTextureCreation(Object& texture)
{
    // Destroying has to come first, since the raise below does not return and the unbound object
    // would otherwise be left behind.
    DestroyObjectWithChecks(&texture);
    RaiseTamsoExceptionMessage("Failed to create texture because of invalid parameters.");
}

void BindTextureForScript(ScriptingObjectPtr wrapper, Texture& texture)
{
    // The link to the wrapper is in place by the time AwakeAfterLoad runs.
    BindScriptingWrapper(wrapper, &texture);
    texture.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

void TextureTexelSize(const ScriptingObjectArg<Texture>& texture, Vector2f& output)
{
    const Texture& self = texture.GetOrThrow();
    output = Vector2f(self.GetTexelSizeX(), self.GetTexelSizeY());
}

void CreateTexture2DForScript(const ScriptingObjectArg<Texture2D>& wrapper, int width, int height, TextureFormat format,
                              bool mipMaps, bool linear, void* nativeTexture)
{
    Texture2D& texture =
        *static_cast<Texture2D*>(Object::Produce(ClassID(Texture2D), 0, kMemBaseObject, kCreateObjectDefault));
    texture.Reset();
    // The native pointer travels as an integer, in the same form that UpdateExternalTexture2D
    // later registers.
    if (!texture.AllocateImage(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1,
                               reinterpret_cast<intptr_t>(nativeTexture)))
        RefuseTextureCreation(texture);
    // Stored colour space 0 holds linear data, 1 gamma data.
    texture.SetStoredColorSpace(linear ? 0 : 1);
    // Comes after the colour space is stored, because the awake step that initialises the texture
    // runs inside this call.
    BindTextureForScript(wrapper.GetWrapper(), texture);
}

void UpdateExternalTexture2D(Texture2D& texture, void* nativeTexture)
{
    // Only the native handle registered under the existing texture ID is replaced; this call
    // changes neither the size nor the format held by the texture object.
    GetGfxDevice().RegisterNativeTexture(texture.GetTextureID(), reinterpret_cast<intptr_t>(nativeTexture));
}

void SetTexture2DPixel(Texture2D& texture, int x, int y, const ColorRGBAf& color)
{
    RequireReadableTexture(texture);
    // The leading 0 is the image index, the place where the cube map calls pass a face.
    texture.SetPixel(0, x, y, color);
}

ColorRGBAf Texture2DPixel(Texture2D& texture, int x, int y)
{
    RequireReadableTexture(texture);
    return texture.GetPixel(0, x, y);
}

ColorRGBAf Texture2DPixelBilinear(Texture2D& texture, float u, float v)
{
    RequireReadableTexture(texture);
    return texture.GetPixelBilinear(0, u, v);
}

void SetTexture2DPixels(Texture2D& texture, int x, int y, int blockWidth, int blockHeight,
                        const ScriptingArrayArg<ColorRGBAf>& colors, int mipLevel)
{
    RequireReadableTexture(texture);
    // The block and the array length are passed separately; nothing here compares blockWidth *
    // blockHeight with the number of colours.
    texture.SetPixels({.x = x, .y = y, .width = blockWidth, .height = blockHeight, .mipLevel = mipLevel},
                      static_cast<int>(colors.size()), colors.data());
}

void SetTexture2DPixels32(Texture2D& texture, const ScriptingArrayArg<ColorRGBA32>& colors, int mipLevel)
{
    RequireReadableTexture(texture);
    // The pointer comes before the count here, the reverse of SetPixels.
    texture.SetPixels32(mipLevel, colors.data(), static_cast<int>(colors.size()));
}

bool LoadTexture2DImage(Texture2D& texture, const ScriptingArrayArg<uint8_t>& data)
{
    const int format = texture.GetTextureFormat();
    // The choice rests on the format the texture has before the load: a DXT1, DXT3 or DXT5 texture
    // asks for a compressed result, one in another format does not.
    const bool compress = format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    return LoadImageOrPlaceholderIntoTexture(texture, data.data(), data.size(), compress);
}

void LoadTexture2DRawData(Texture2D& texture, const ScriptingArrayArg<uint8_t>& data)
{
    RequireReadableTexture(texture);
    const size_t imageSize = static_cast<size_t>(texture.GetCompleteImageSize());
    // Only short input is refused. With an image size of 1024 bytes, 1000 bytes raise, while 2000
    // are accepted and the first 1024 copied.
    if (data.size() < imageSize)
        RaiseTamsoExceptionMessage("LoadRawTextureData: not enough data provided (will result in overread).");
    // A texture without image memory, or with an image of no bytes, is left alone, so memcpy never
    // gets a null destination.
    if (texture.GetRawImageData() != nullptr && imageSize != 0)
        std::memcpy(texture.GetRawImageData(), data.data(), imageSize);
}

ScriptingArrayPtr Texture2DPixels(Texture2D& texture, int x, int y, int blockWidth, int blockHeight, int mipLevel)
{
    RequireReadableTexture(texture);
    const TexturePixelBlock block = {.x = x, .y = y, .width = blockWidth, .height = blockHeight, .mipLevel = mipLevel};
    // A block without area gives an empty array whatever its position or level, before the fit
    // test is asked.
    if (blockWidth == 0 || blockHeight == 0)
        return NewColorArray(0);
    // Asked before the array is made, since the answer decides both how large it may be and
    // whether it is filled.
    const bool fits = texture.ReadBlockFitsLevel(block);
    // A refused block still gets its array, left zero, unless no block of the texture could have
    // its size: a negative side, or one past the texture's own, would turn a script's bad numbers
    // into an allocation of any size.
    if (!fits && (blockWidth < 0 || blockHeight < 0 || blockWidth > texture.GetPixelWidth() ||
                  blockHeight > texture.GetPixelHeight()))
        return NewColorArray(0);
    // On a 64 x 64 texture a refused block of 32 x 32 still gives 1024 zero colours, while a
    // refused one of 100 x 10 has already left with an empty array.
    const ScriptingArrayPtr array = NewColorArray(static_cast<int64_t>(blockWidth) * blockHeight);
    if (fits)
        texture.GetPixels(block, GetScriptingArrayElements<ColorRGBAf>(array));
    return array;
}

ScriptingArrayPtr Texture2DPixels32(Texture2D& texture, int mipLevel)
{
    RequireReadableTexture(texture);
    const int shift = std::clamp(mipLevel, 0, 31);
    // Sides shrink separately and stop at 1: 256 x 64 at level 7 gives 2 * 1 = 2 colours.
    const int64_t count = static_cast<int64_t>(std::max(1, texture.GetPixelWidth() >> shift)) *
                          std::max(1, texture.GetPixelHeight() >> shift);
    const ScriptingArrayPtr array = CreateScriptingArray(TextureArrayClasses().color32, static_cast<int>(count));
    texture.GetPixels32(mipLevel, GetScriptingArrayElements<ColorRGBA32>(array));
    return array;
}

void ApplyTexture2D(Texture2D& texture, bool updateMipmaps, bool makeNoLongerReadable)
{
    RequireReadableTexture(texture);
    texture.Apply(updateMipmaps, makeNoLongerReadable);
}

bool ResizeTexture2DKeepingFormat(Texture2D& texture, int width, int height)
{
    RequireReadableTexture(texture);
    // The current format and mip map setting are read as arguments, before Resize starts to change
    // the texture.
    return texture.Resize(width, height, texture.GetTextureFormat(), texture.UsesMipMaps());
}

ScriptingArrayPtr PackTexturesForScript(Texture2D& atlas, const ScriptingObjectArrayArg<Texture2D>& textures, int padding,
                                        int maximumAtlasSize, bool makeNoLongerReadable)
{
    const int count = static_cast<int>(textures.size());
    // Runs parallel to the script's array. A rejected input leaves a null in its slot instead of
    // being removed, so rectangle i keeps belonging to texture i.
    dynamic_array<Texture2D*> inputs(static_cast<size_t>(count), kMemTempAlloc);
    for (int i = 0; i < count; ++i)
    {
        Texture2D* const input = textures[static_cast<size_t>(i)];
        if (input != nullptr && !input->IsReadable())
        {
            // Logged, not raised: one unreadable texture does not stop the others from being
            // packed.
            ErrorStringWithID("Texture atlas needs textures to have Readable flag set!", input->GetInstanceID());
            inputs[static_cast<size_t>(i)] = nullptr;
        }
        else
            inputs[static_cast<size_t>(i)] = input;
    }
    // Made before packing because PackTextures writes the rectangles directly into its elements.
    const ScriptingArrayPtr rects = CreateScriptingArray(TextureArrayClasses().rect, count);
    // With no inputs the rectangle pointer is null, as there is no first element to point at. When
    // packing fails the array is dropped and the script gets null.
    if (!PackTextures(atlas, {.textures = inputs.data(),
                              .rects = count != 0 ? GetScriptingArrayElements<Rectf>(rects) : nullptr,
                              .count = count,
                              .maxAtlasSize = maximumAtlasSize,
                              .padding = padding,
                              .apply = true,
                              .makeNoLongerReadable = makeNoLongerReadable}))
        return nullptr;
    return rects;
}

void ReadTexture2DPixels(Texture2D& texture, const Rectf& source, int destX, int destY, bool rebuildMipMaps)
{
    RequireReadableTexture(texture);
    // Permission to read the screen is separate from the readable flag, and is tested before the
    // read so that a refusal leaves the texture's pixels as they were.
    if (!IsScreenReadAllowed())
        RaiseSecurityException("Reading from the screen is not allowed when you have used a downloaded texture without "
                               "proper crossdomain.xml authorization");
    // Each float of the rectangle is converted on its own, so the width comes from source.width
    // and not from the difference of two converted edges.
    texture.ReadPixelsFromScript({.x = PixelCoordinate(source.x),
                                  .y = PixelCoordinate(source.y),
                                  .width = PixelCoordinate(source.width),
                                  .height = PixelCoordinate(source.height),
                                  .destX = destX,
                                  .destY = destY},
                                 rebuildMipMaps);
}

ScriptingArrayPtr EncodeTexture2DToPNG(Texture2D& texture)
{
    RequireReadableTexture(texture);
    dynamic_array<uint8_t> encoded(kMemTempAlloc);
    // A failed encoding gives the script null, not an empty array.
    if (!texture.EncodeToPNG(encoded))
        return nullptr;
    const ScriptingArrayPtr bytes = CreateScriptingArray(TextureArrayClasses().byteClass, static_cast<int>(encoded.size()));
    // The temporary buffer ends with this function, so its bytes are copied into the managed
    // array; an empty one has nothing to copy.
    if (!encoded.empty())
        std::memcpy(GetScriptingArrayElements<uint8_t>(bytes), encoded.data(), encoded.size());
    return bytes;
}
