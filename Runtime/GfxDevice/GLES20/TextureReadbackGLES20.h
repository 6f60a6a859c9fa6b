#pragma once

class GfxDeviceGLES20;
class ImageRef;
struct ReadbackDesc;

// Reads the description's rectangle of the current framebuffer into the image at its
// destination. Only Alpha8, RGB24, RGBA32, ARGB32 and RGB565 images are taken, and the
// rectangle must lie inside the image; otherwise false (logged), with nothing written. A
// multisampled main display is resolved into a temporary surface first and read from there.
bool ReadbackImageGLES(GfxDeviceGLES20& device, const ImageRef& image, const ReadbackDesc& desc);
