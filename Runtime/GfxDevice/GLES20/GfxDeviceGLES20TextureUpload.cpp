#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES20/TextureReadbackGLES20.h"
#include "Runtime/GfxDevice/GLES20/TexturesGLES20.h"
#include "Runtime/Utilities/Log.h"

void GfxDeviceGLES20::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, size_t dataSize, int width,
                                      int height, int format, int mipCount, uint32_t, int baseMipLevel, int,
                                      int colorSpace)
{
    UploadTexture2DGLES(*this, texture, dimension, data, dataSize, width, height, format, mipCount, baseMipLevel,
                        colorSpace);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int mipLevel,
                                             int x, int y, int width, int height, int format, int colorSpace)
{
    UploadTextureSubData2DGLES(*this, texture, data, dataSize, mipLevel, x, y, width, height, format, colorSpace);
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, size_t faceDataSize,
                                        int faceSize, int format, int mipCount, uint32_t, int colorSpace)
{
    UploadTextureCubeGLES(*this, texture, data, dataSize, faceDataSize, faceSize, format, mipCount, colorSpace);
}

void GfxDeviceGLES20::UploadTexture3D(TextureID, const uint8_t*, size_t, int, int, int, int, int, uint32_t)
{
    ErrorString("3D textures are not supported by OpenGLES!");
}

bool GfxDeviceGLES20::ReadbackImage(const ImageRef& image, int x, int y, int width, int height, int destX, int destY)
{
    return ReadbackImageGLES(*this, image, x, y, width, height, destX, destY);
}

void GfxDeviceGLES20::BindTextureForUpload(TextureID texture, int dimension)
{
    EnsureGLTextureName(texture);
    SetTexture(2, 0, 0, texture, dimension, 0.0f);
    if (m_ActiveUnit != 0)
    {
        GetGLES2Api().ActiveTexture(GL_TEXTURE0);
        m_ActiveUnit = 0;
    }
}
