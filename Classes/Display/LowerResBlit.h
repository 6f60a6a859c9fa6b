#pragma once

#include <GLES2/gl2.h>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/AwakeFromLoadMode.h"
#include "Runtime/BaseClasses/HideFlags.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// A texture object that owns no GL texture: it stands for the GL name registered for its
// texture ID, so the engine's blit can draw the lower-resolution target.
struct LowerResBlitTexture
{
    TextureID textureID;
    int width = 0;
    int height = 0;
    float texelWidth = 0.0f;   // 1 / width
    float texelHeight = 0.0f;  // 1 / height
    HideFlags hideFlags = kNoHideFlags;
    AwakeFromLoadMode awakeMode = kDefaultAwakeFromLoad;

    int GetDimension() const { return 2; }
    int CountMipmaps() const { return 1; }
    bool HasMipMap() const { return false; }
    // Its pixels are not accessible.
    bool ExtractImage() const { return false; }
};

// Allocated with the memory label; the texture ID comes from the device.
LowerResBlitTexture* CreateLowerResBlitTexture(AwakeFromLoadMode awakeMode, MemLabelId label);
// Maps the texture's ID to the GL name and takes its size.
void BindExternalTexture(LowerResBlitTexture& texture, GLuint glName, int width, int height);
// Stretches the target texture over the bound system framebuffer, depth testing off; the render
// manager's window rectangle and viewport are the screen's for the blit and restored after.
void BlitLowerResTarget(GLuint texture, unsigned targetW, unsigned targetH, unsigned systemW, unsigned systemH);
// The blit's drawing: the texture over the whole current viewport.
void DrawTextureOverBackBuffer(const LowerResBlitTexture& texture);
// The texture over the viewport (x, y, width, height of the bound framebuffer), blending off, its
// first row at the top when flipRows is set (at the bottom, as GL keeps rows, otherwise).
void DrawTextureInViewport(const LowerResBlitTexture& texture, const int viewport[4], bool flipRows);
