#pragma once

#include "Runtime/Graphics/Image/ImageRef.h"

class ImageBuffer;

// Where an image decoder writes its picture. Once the decoder knows the picture's size it
// asks the target for an image of that shape and fills it, row 0 being the bottom of the
// picture. A texture adapts this to its own pixel memory.
class ImageDecodeTarget
{
public:
    // Shapes the target and returns the image to fill; false refuses the picture.
    virtual bool PrepareImage(int width, int height, TextureFormat format, ImageRef& image) = 0;

protected:
    ~ImageDecodeTarget() = default;
};

// The largest side a decoded picture may have: the texture size limit.
inline constexpr int kMaxDecodedImageSize = 10000;

// Decodes into an image buffer, keeping its block when the shape is unchanged.
class ImageBufferDecodeTarget : public ImageDecodeTarget
{
public:
    explicit ImageBufferDecodeTarget(ImageBuffer& buffer) : m_Buffer(buffer) {}
    bool PrepareImage(int width, int height, TextureFormat format, ImageRef& image) override;

private:
    ImageBuffer& m_Buffer;
};
