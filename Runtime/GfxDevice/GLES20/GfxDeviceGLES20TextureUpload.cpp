/*
 * Passes texture uploads and image readback to the GLES helpers, handing them the device itself,
 * and offers BindTextureForUpload to put a texture on unit 0 with that unit active.
 */
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/TextureReadbackGLES20.h"
#include "Runtime/GfxDevice/GLES20/TexturesGLES20.h"
#include "Runtime/Utilities/Log.h"

void GfxDeviceGLES20::UploadTexture2D(const TextureUpload2DDesc& desc)
{
    UploadTexture2DGLES(*this, desc);
}

void GfxDeviceGLES20::UploadTextureSubData2D(const TextureSubUpload2DDesc& desc)
{
    UploadTextureSubData2DGLES(*this, desc);
}

void GfxDeviceGLES20::UploadTextureCube(const TextureUploadCubeDesc& desc)
{
    UploadTextureCubeGLES(*this, desc);
}

void GfxDeviceGLES20::UploadTexture3D(const TextureUpload3DDesc&)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

bool GfxDeviceGLES20::ReadbackImage(const ImageRef& image, const ReadbackDesc& desc)
{
    return ReadbackImageGLES(*this, image, desc);
}

void GfxDeviceGLES20::BindTextureForUpload(TextureID texture, int dimension)
{
    EnsureGLTextureName(texture);
    SetTexture(2, 0, 0, texture, dimension, 0.0f);
    // SetTexture returns early when unit 0 already holds the texture, and another unit may still
    // be active then. GL texture calls act on the active unit, so it is switched here.
    if (m_ActiveUnit != 0)
    {
        GetGLES2Api().ActiveTexture(GL_TEXTURE0);
        m_ActiveUnit = 0;
    }
}
