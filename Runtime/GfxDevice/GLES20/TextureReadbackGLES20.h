#pragma once

class GfxDeviceGLES20;
class ImageRef;

// Reads a width x height rectangle of the current framebuffer at (x, y) into the image at
// (destX, destY). Only Alpha8, RGB24, RGBA32, ARGB32 and RGB565 images are taken, and the
// rectangle must lie inside the image; otherwise false (logged), with nothing written. A
// multisampled main display is resolved into a temporary surface first and read from there.
bool ReadbackImageGLES(GfxDeviceGLES20& device, const ImageRef& image, int x, int y, int width, int height, int destX,
                       int destY);
