#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/TextureFormat.h"

// The descriptions of the device's texture uploads and render surfaces. Each starts at the
// device's defaults; the caller fills in the texture, its size and its data.

// A 2D texture from a mip chain stored level after level in the source format.
struct TextureUpload2DDesc
{
    TextureID texture;
    TextureDimension dimension = kTexDim2D;
    const uint8_t* data = nullptr;  // null: levels without contents
    size_t dataSize = 0;            // bytes at data
    int width = 0;                  // pixels, of level 0
    int height = 0;                 // pixels, of level 0
    TextureFormat format = kTexFormatARGB32;
    int mipCount = 1;               // below 1: 1
    uint32_t uploadFlags = 0;       // bit 0: a new texture
    int baseMipLevel = 0;           // the levels below it are not uploaded
    int usageMode = 0;              // a TextureUsageMode, which this device does not read
    int colorSpace = 0;             // 1: sRGB under linear rendering

    // A 2D texture of positive sides; the device logs a wrong dimension.
    bool IsValid() const { return dimension == kTexDim2D && width > 0 && height > 0; }
};

// A rectangle of one level of a texture the device already holds.
struct TextureSubUpload2DDesc
{
    TextureID texture;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;  // bytes at data
    int mipLevel = 0;
    int x = 0;            // pixels from the level's left
    int y = 0;            // pixels from the level's bottom
    int width = 0;        // pixels
    int height = 0;       // pixels
    TextureFormat format = kTexFormatARGB32;
    int colorSpace = 0;

    bool IsValid() const { return width > 0 && height > 0; }
};

// Six square faces of faceDataSize bytes each, back to back in the device's face order.
struct TextureUploadCubeDesc
{
    TextureID texture;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;      // bytes at data
    size_t faceDataSize = 0;  // bytes of one face's mip chain
    int faceSize = 0;         // pixels, the side of level 0
    TextureFormat format = kTexFormatARGB32;
    int mipCount = 1;         // below 1: 1
    uint32_t uploadFlags = 0; // bit 0: a new texture
    int colorSpace = 0;

    bool IsValid() const { return faceSize > 0; }
};

struct TextureUpload3DDesc
{
    TextureID texture;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;  // bytes at data
    int width = 0;        // pixels
    int height = 0;       // pixels
    int depth = 0;        // slices
    TextureFormat format = kTexFormatARGB32;
    int mipCount = 1;
    uint32_t uploadFlags = 0;

    bool IsValid() const { return width > 0 && height > 0 && depth > 0; }
};

// The colour storage of a render target: a texture's, or a renderbuffer's when the texture is 0.
struct RenderColorSurfaceDesc
{
    TextureID texture;
    int width = 0;        // pixels
    int height = 0;       // pixels
    int samples = 1;      // per pixel; 1: no multisampling
    int volumeDepth = 0;  // slices of a volume target
    TextureDimension dimension = kTexDim2D;
    RenderTextureFormat format = kRTFormatARGB32;
    int createFlags = 0;  // RenderSurfaceFlags and the device's colour flags

    // Positive sides; the device makes no surface of another.
    bool IsValid() const { return width > 0 && height > 0; }
};

// The depth storage of a render target.
struct RenderDepthSurfaceDesc
{
    TextureID texture;
    int width = 0;    // pixels
    int height = 0;   // pixels
    int samples = 1;  // per pixel; 1: no multisampling
    TextureDimension dimension = kTexDim2D;
    DepthBufferFormat depthFormat = kDepthFormat24;
    int createFlags = 0;  // RenderSurfaceFlags and the device's depth flags

    bool IsValid() const { return width > 0 && height > 0; }
};

// How a texture the device holds is sampled.
struct TextureParamsDesc
{
    TextureID texture;
    TextureDimension dimension = kTexDim2D;
    TextureFilterMode filter = kTexFilterBilinear;  // trilinear without mip levels: bilinear
    TextureWrapMode wrap = kTexWrapRepeat;
    int anisoLevel = 1;       // 1: none; above the device's largest: its largest
    bool hasMipMaps = false;
    int colorSpace = 0;       // 1: sRGB under linear rendering, which this device does not read
};

// A rectangle of the current render target and where in an image its pixels go.
struct ReadbackDesc
{
    int x = 0;       // pixels from the target's left
    int y = 0;       // pixels from the target's bottom
    int width = 0;   // pixels
    int height = 0;  // pixels
    int destX = 0;   // the image's column of the rectangle's first pixel
    int destY = 0;   // the image's row of the rectangle's first row
};

// The part of a mesh's buffers one draw takes.
struct MeshDrawRange
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndexByte = 0;  // bytes into the index data, two per index
    uint32_t indexCount = 0;
};
