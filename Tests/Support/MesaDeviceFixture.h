#pragma once

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdint>
#include <ostream>

#include "Platform/GLContext/HeadlessGLContext.h"
#include "Runtime/Allocator/OwnedPtr.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// One RGBA8 pixel read back from GL.
struct Pixel
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    friend bool operator==(const Pixel&, const Pixel&) = default;
};
void PrintTo(const Pixel& pixel, std::ostream* out);

// Whether red, green and blue each lie within the tolerance of the pixel's; alpha is not compared.
bool Near(const Pixel& pixel, int r, int g, int b, int tolerance = 2);

// The pixel at (x, y) of whatever framebuffer is bound.
Pixel ReadBoundPixel(int x, int y);

// A GL program that draws texture unit 0 over the whole target, one texel per pixel, without
// blending. It needs the context it was made on.
class TexturedQuad
{
public:
    TexturedQuad();
    TexturedQuad(const TexturedQuad&) = delete;
    TexturedQuad& operator=(const TexturedQuad&) = delete;

    void Draw(GfxDeviceGLES20& device) const;

private:
    GLuint m_Program = 0;
};

// The GLES2 device on a real Mesa context, current and drawing into a size x size framebuffer
// object with the viewport over all of it. The fixed-function program caches and the
// framebuffer cache are emptied before and after each test, as their GL objects belong to one
// context; the capability record the device probes is restored afterwards. Each test ends
// with GL reporting no error.
class MesaDeviceFixture : public testing::Test
{
protected:
    explicit MesaDeviceFixture(int size = 16) : m_Size(size) {}

    void SetUp() override;
    void TearDown() override;

    int Size() const { return m_Size; }
    // The pixel of the device's back buffer; without coordinates, its centre.
    Pixel Read(int x, int y) const;
    Pixel Read() const { return Read(m_Size / 2, m_Size / 2); }
    // Clears colour and depth (to 1).
    void ClearTo(float r, float g, float b, float a = 1.0f);

    OwnedPtr<GfxDeviceGLES20, kMemGfxDevice> device;

private:
    const int m_Size;
    HeadlessGLContext m_Context;
    GraphicsCaps m_SavedCaps;
};
