#pragma once

#include <GLES2/gl2.h>
#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"

class GfxDevice;
class GLContext;
class GLDisplay;
class GLLayer;

// The GL objects behind one display: the drawable's framebuffer, an optional target texture of
// another size, an optional multisample framebuffer, one depth buffer, and the engine's handles
// of the colour and depth that rendering goes to. Zero-initialised; owned by its connection.
struct TamsoRenderingSurface
{
    GLLayer* layer = nullptr;         // not owned
    GLContext* context = nullptr;     // owned by the display connection
    void* cvTextureCache = nullptr;   // the video texture cache path is never taken here
    void* cvTextureCacheTexture = nullptr;
    void* cvPixelBuffer = nullptr;
    RenderSurfaceHandle tamsoColorBuffer;
    RenderSurfaceHandle tamsoDepthBuffer;
    GLuint systemFB = 0;
    GLuint systemColorRB = 0;
    GLuint targetFB = 0;
    GLuint targetColorRT = 0;
    GLuint msaaFB = 0;
    GLuint msaaColorRB = 0;
    GLuint depthRB = 0;
    uint32_t systemW = 0, systemH = 0;
    uint32_t targetW = 0, targetH = 0;
    GLenum colorFormat = 0;
    GLenum depthFormat = 0;
    int32_t msaaSamples = 0;
    bool use32bitColor = false;
    bool use24bitDepth = false;
    bool allowScreenshot = false;
    bool useCVTextureCache = false;
};

struct RenderingSurfaceParams
{
    int32_t msaaSampleCount = 0;
    int32_t renderW = -1;  // 0 or less: the system width
    int32_t renderH = -1;
    bool use32bitColor = true;
    bool use24bitDepth = true;
    bool useCVTextureCache = false;
};

// Prints "OpenGLES error 0x%04X in %s:%i\n" for a pending GL error.
void CheckGLESError(const char* file, int line);
#define GLESCHK(call)                          \
    do                                         \
    {                                          \
        call;                                  \
        CheckGLESError(__FILE__, __LINE__);    \
    } while (0)

// The EGL display every context of the application is made on. A window opens it on the X11
// platform before the first context is made; otherwise the first context opens it surfaceless.
GLDisplay& GetAppGLDisplay();
// A new context; with a share context, in its share group. Null when none can be made.
GLContext* CreateGLContext(const GLContext* share);
void ReleaseGLContext(GLContext*& context);

// Makes the context current for the scope and restores the previous one, also on unwinding.
class ScopedCurrentContext
{
public:
    explicit ScopedCurrentContext(const GLContext* context);
    ~ScopedCurrentContext();
    ScopedCurrentContext(const ScopedCurrentContext&) = delete;
    ScopedCurrentContext& operator=(const ScopedCurrentContext&) = delete;

private:
    const GLContext* m_Previous;
    const GLContext* m_Context;
};

void ProbeGLESExtensions();
bool GLESExtensionSupported(const char* name);
bool IsGLESDiscardSupported();
bool IsGLESMSAASupported();
bool IsGLESPackedDepthStencilSupported();
bool IsGLESReady();

bool AllocateDrawableStorage(GLContext* context, GLLayer* layer);
void ReleaseDrawableStorage(GLContext* context, GLLayer* layer);

void CreateSystemRenderingSurface(TamsoRenderingSurface* surface);
void DestroySystemRenderingSurface(TamsoRenderingSurface* surface);
void CreateRenderingSurface(TamsoRenderingSurface* surface);
void DestroyRenderingSurface(TamsoRenderingSurface* surface);
void CreateSharedDepthbuffer(TamsoRenderingSurface* surface);
void DestroySharedDepthbuffer(TamsoRenderingSurface* surface);
void CreateEngineRenderBuffers(TamsoRenderingSurface* surface);
void DestroyEngineRenderBuffers(TamsoRenderingSurface* surface);
// Binds msaaFB, else targetFB, else systemFB, and makes it the device's back buffer.
void BindMainFramebuffer(TamsoRenderingSurface* surface);

// Rebuilds what the new parameters and system size make out of date, and nothing else.
void UpdateRenderingSurface(TamsoRenderingSurface* surface, const RenderingSurfaceParams& params, unsigned systemW,
                            unsigned systemH);
// Resolve, screenshot, lower-resolution blit and discards before the drawable is shown.
void PreparePresentRenderingSurface(TamsoRenderingSurface* surface, const GLContext* mainContext);

// Start-up: probes the extensions and builds the main surface from the settings.
void InitGLES();
int CreateMainContextForDevice(int* width, int* height, int* api);
bool MainDisplayUsesMSAA();
RenderSurfaceHandle MainDisplayColorBuffer();
void FinishRendering();

RenderSurfaceHandle CreateEngineColorSurface(int api, RenderSurfaceHandle old, GLuint texture, GLuint renderbuffer,
                                             unsigned width, unsigned height, bool use32bitColor);
RenderSurfaceHandle CreateEngineDepthSurface(int api, RenderSurfaceHandle old, GLuint texture, GLuint renderbuffer,
                                             unsigned width, unsigned height, bool use24bitDepth);
void DestroyEngineColorSurface(int api, RenderSurfaceHandle& surface);
void DestroyEngineDepthSurface(int api, RenderSurfaceHandle& surface);
bool IsGLES2Api(int api);

// The GLES2 device on the main display's context, which start-up hands to the engine.
GfxDevice* CreatePlatformGfxDevice();
