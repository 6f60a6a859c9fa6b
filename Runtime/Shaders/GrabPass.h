#pragma once

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/Seam.h"

class Texture;

namespace ShaderScript
{
// The camera rendering now, as a grab pass sees it.
struct GrabCamera
{
    float pixelX = 0.0f;
    float pixelY = 0.0f;
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    bool hdr = false;  // renders in HDR this frame
    Matrix4x4f projection;
};

// Render-texture format codes a grab texture takes.
enum
{
    kGrabTextureFormat = 7,     // ARGB32
    kGrabTextureFormatHDR = 9   // ARGBHalf
};

// What grab passes need from the cameras and the temporary render-texture pool. The camera side
// installs it; without it no camera is current and grab passes do nothing.
class GrabPassServices
{
public:
    virtual ~GrabPassServices() = default;

    // False when no camera is rendering.
    virtual bool GetCurrentCamera(GrabCamera& camera) const = 0;
    // False when drawing into the screen, not a render texture.
    virtual bool GetActiveRenderTextureSize(int& width, int& height) const = 0;
    // A pooled temporary render texture with a 24-bit depth surface, no flags, default read-write
    // mode and no anti-aliasing; null when none can be had.
    virtual Texture* GetTemporaryTexture(int width, int height, int format) = 0;
    virtual void ReleaseTemporaryTexture(Texture* texture) = 0;
    // Copies a rectangle of the current frame buffer into the texture.
    virtual void GrabPixels(Texture* texture, int x, int y, int width, int height) = 0;
};

// Copies the current camera's picture into the grab texture and publishes it as the global
// texture of the name (-1: "_GrabTexture") sampled in screen space. The unnamed texture is grabbed
// anew every time; a named one once per frame, every pass of that name seeing the same picture.
void ApplyGrabPass(int grabTextureName);
// The camera's end of a render: every grab texture of the frame goes back to the pool.
void ReleaseGrabTextures();
// Engine teardown: forgets the grab textures without handing them back.
void ResetGrabTextures();
}

template<> Seam<ShaderScript::GrabPassServices> Seams::Slot<ShaderScript::GrabPassServices>;
