#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceDescs.h"

class GfxDeviceGLES20;

// Texture uploads of the GLES2 device. Source data holds the mip chain level after level in
// the source format; each level's size follows the format's image size. Levels are converted
// to a format the GPU takes, or decoded on the CPU when it lacks a compressed format. The GL
// byte size of every texture is kept by the memory tracker under its texture ID.

// Levels below the base mip level (at most mipCount - 1) and levels larger than the maximum
// texture size are not uploaded; the others fill GL levels from 0. The texture's highest mip
// level is the last one uploaded. Dimension must be 2.
void UploadTexture2DGLES(GfxDeviceGLES20& device, const TextureUpload2DDesc& desc);

// Replaces a rectangle of one level of a texture that already has a GL name; compressed
// formats are refused.
void UploadTextureSubData2DGLES(GfxDeviceGLES20& device, const TextureSubUpload2DDesc& desc);

// Six square faces, face i starting i x faceDataSize into the data, each with mipCount levels.
void UploadTextureCubeGLES(GfxDeviceGLES20& device, const TextureUploadCubeDesc& desc);
