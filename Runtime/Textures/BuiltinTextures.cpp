/*
 * Builds small textures in code by running a pixel function over each image, uploads them, and
 * puts them in the device's built-in slots. InitializeBuiltinTextures is the entry point: it
 * creates the textures, records their instance IDs in one static table and then calls
 * BindBuiltinTextures, which reads that table. The getters look textures up through the same
 * table, so they have nothing to find until initialization has run.
 */
#include "Runtime/Textures/BuiltinTextures.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Serialize/Files/PPtr.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Utilities/EngineString.h"

namespace
{
// Indexes instanceIDs and supplies the values in kSlotTextures, so kBuiltinTextureCount must stay
// last.
enum BuiltinTexture
{
    kBump,
    kWhite,
    kBlack,
    kRandomRotation,
    kRed,
    kGrey,
    kGreyscaleRamp,
    kFalloff,
    kAttenuation,
    kDefault2D,
    kDefaultCube,
    kBuiltinTextureCount
};

// Textures are remembered by instance ID, not by pointer, so each use looks the object up again.
struct BuiltinTextureState
{
    bool initialized = false;
    int instanceIDs[kBuiltinTextureCount] = {};
    // Indexed by dimension minus kTexDim2D. Initialization fills the 2D, cube and "any" entries;
    // the remaining one keeps its default-constructed ID.
    TextureID defaults[4];  // dimensions 2 to 5
};

BuiltinTextureState s_Builtins;

// The texture of each built-in slot, in the device's slot order; -1 for none.
const int kSlotTextures[kShaderTexEnvCount] = {kWhite, kBlack, kRed, kGrey, kGrey, kGreyscaleRamp, kGreyscaleRamp,
                                                kBump, kBlack, kBlack, kBlack, kBlack, -1, kRandomRotation};

Texture2D* BuiltinTexturePtr(int texture)
{
    return CastToTexture2D(PPtrToObject(s_Builtins.instanceIDs[texture]));
}

void Keep(int texture, Texture2D* created)
{
    s_Builtins.instanceIDs[texture] = created->GetInstanceID();
}

// Clamping suits lookup tables: a coordinate at one end must not filter in texels from the
// opposite end.
Texture2D* CreateClamped(int width, int height, TextureFormat format, BuiltinPixelFunction function)
{
    Texture2D* const texture = CreateBuiltinTexture2D(width, height, format, function, false);
    texture->SetWrapMode(kTexWrapClamp);
    return texture;
}
}

// The hide flags are set before any pixels exist, the image is then allocated, filled and uploaded
// in that order. The pixel function writes the top level alone, so a texture with mipmaps must go
// through UpdateImageAndMipmaps to get its smaller levels.
Texture2D* CreateBuiltinTexture2D(int width, int height, TextureFormat format, BuiltinPixelFunction function,
                                  bool mipMaps)
{
    Texture2D* const texture = CreateTexture2DObject(kInstantiateOrCreateFromCodeAwakeFromLoad, kMemTexture);
    texture->SetHideFlags(kHideFlagHideAndDontSave);
    texture->AllocateImage(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1);
    texture->SetAnisoLevel(0);
    FillTexturePixels(*texture, function);
    if (mipMaps)
        texture->UpdateImageAndMipmaps();
    else
        texture->UpdateImage();
    return texture;
}

// Does by hand what creating a scene object needs: allocation, an instance ID, Reset and the awake
// call, all before the pixels are set up. The size must be a power of two, since InitTexture
// refuses others.
Cubemap* CreateBuiltinCubemap(int size, TextureFormat format, BuiltinPixelFunction function)
{
    Cubemap* const cubemap = TAMSO_NEW_ALIGNED(Cubemap, kMemTexture, 16)(kMemTexture, kCreateObjectDefault);
    cubemap->AssignNewInstanceID();
    cubemap->Reset();
    cubemap->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    cubemap->SetHideFlags(kHideFlagHideAndDontSave);
    cubemap->InitTexture(size, size, format, false);
    FillTexturePixels(*cubemap, function);
    cubemap->UploadTexture(false);
    cubemap->SetWrapMode(kTexWrapClamp);
    cubemap->ApplySettings();
    return cubemap;
}

// Images lie one complete image size apart. For the 1 x 1 RGBA32 cube map that is 4 bytes, so face
// 3 starts at byte 12. Without pixel data, or for a format that reports zero bytes per pixel,
// nothing is written.
void FillTexturePixels(Texture2D& texture, BuiltinPixelFunction function)
{
    const int bytesPerPixel = TextureFormatBytesPerPixel(texture.GetTextureFormat());
    uint8_t* const data = texture.GetRawImageData();
    if (data == nullptr || bytesPerPixel == 0)
        return;
    for (int image = 0; image < texture.GetImageCount(); ++image)
        FillPixels(data + static_cast<size_t>(image) * texture.GetCompleteImageSize(), texture.GetPixelWidth(),
                   texture.GetPixelHeight(), bytesPerPixel, function);
}

void InitializeBuiltinTextures()
{
    if (s_Builtins.initialized)
        return;
    // Set before the work starts, so a call made while the textures are being created returns at
    // once.
    s_Builtins.initialized = true;
    Keep(kBump, CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, BumpPixel, false));
    Keep(kWhite, CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, WhitePixel, false));
    Keep(kBlack, CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, BlackPixel, false));
    Keep(kRandomRotation, CreateBuiltinTexture2D(16, 16, kTexFormatRGBA32, RandomRotationPixel, false));
    Keep(kRed, CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, RedPixel, true));
    Keep(kGrey, CreateBuiltinTexture2D(4, 4, kTexFormatRGBA32, GreyPixel, false));
    // Two rows of 256 texels, one column for each step of an 8-bit channel.
    Keep(kGreyscaleRamp, CreateClamped(256, 2, kTexFormatRGBA32, GreyscaleRampPixel));
    Keep(kFalloff, CreateClamped(64, 64, kTexFormatAlpha8, FalloffPixel));
    Keep(kAttenuation, CreateClamped(1024, 1, kTexFormatAlpha8, AttenuationPixel));

    Texture2D* const default2D = CreateBuiltinTexture2D(16, 16, kTexFormatRGBA32, DefaultGreyPixel, false);
    Keep(kDefault2D, default2D);
    s_Builtins.defaults[kTexDim2D - kTexDim2D] = default2D->GetTextureID();
    Cubemap* const defaultCube = CreateBuiltinCubemap(1, kTexFormatRGBA32, DefaultGreyPixel);
    Keep(kDefaultCube, defaultCube);
    s_Builtins.defaults[kTexDimCUBE - kTexDim2D] = defaultCube->GetTextureID();
    // Copies the 2D default, so it has to come after that entry is filled.
    s_Builtins.defaults[kTexDimAny - kTexDim2D] = s_Builtins.defaults[kTexDim2D - kTexDim2D];
    // Comes last because binding resolves the instance IDs stored above.
    BindBuiltinTextures();
}

// Can be called again to refill the device's values from the stored IDs. Slots that share a
// texture, such as 3 and 4 with grey, get the same texture ID but publish their sizes under their
// own names.
void BindBuiltinTextures()
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    for (int slot = 0; slot < kShaderTexEnvCount; ++slot)
    {
        BuiltinTexEnv& environment = values.GetWritableTexEnvParam(slot);
        const Texture2D* const texture = kSlotTextures[slot] >= 0 ? BuiltinTexturePtr(kSlotTextures[slot]) : nullptr;
        environment.textureID = texture != nullptr ? texture->GetTextureID() : TextureID();
        environment.dimension = texture != nullptr ? texture->GetDimension() : kTexDimAny;
        // A cleared slot leaves its size vector as it was.
        if (texture == nullptr)
            continue;
        int vector = 0;
        const TempString sizeName = TempString(GetBuiltinTexEnvParamName(slot)) + "_TexelSize";
        // The size is written when the device knows a vector of that name: x and y hold the texel
        // size, z and w the device width and height.
        if (FindBuiltinVectorParam(sizeName.c_str(), vector))
            values.SetVectorParam(vector, Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                                   static_cast<float>(texture->GetDeviceWidth()),
                                                   static_cast<float>(texture->GetDeviceHeight())));
    }
}

Texture2D* GetBuiltinWhiteTexture()
{
    return BuiltinTexturePtr(kWhite);
}

Texture2D* GetBuiltinBlackTexture()
{
    return BuiltinTexturePtr(kBlack);
}

Texture2D* GetBuiltinAttenuationTexture()
{
    return BuiltinTexturePtr(kAttenuation);
}

Texture2D* GetBuiltinFalloffTexture()
{
    return BuiltinTexturePtr(kFalloff);
}

TextureID GetDefaultTextureID(int dimension)
{
    // Keeps the index below within 0 to 3.
    if (dimension < kTexDim2D || dimension > kTexDimAny)
        return TextureID();
    return s_Builtins.defaults[dimension - kTexDim2D];
}

TextureID GetBuiltinBlackTextureID()
{
    const Texture2D* const black = GetBuiltinBlackTexture();
    return black != nullptr ? black->GetTextureID() : TextureID();
}
