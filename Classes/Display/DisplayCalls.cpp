#include "Classes/Display/DisplayCalls.h"

#include <algorithm>

#include "Classes/Display/DisplayManager.h"

namespace
{
const Screen* ScreenOf(void* display)
{
    return static_cast<const Screen*>(display);
}

unsigned SizeOf(int extent)
{
    return static_cast<unsigned>(std::max(extent, 0));
}
}

void GetScriptDisplaySystemExtent(void* display, int& width, int& height)
{
    unsigned systemWidth = 0;
    unsigned systemHeight = 0;
    GetDisplaySystemResolution(ScreenOf(display), &systemWidth, &systemHeight);
    width = static_cast<int>(systemWidth);
    height = static_cast<int>(systemHeight);
}

void GetScriptDisplayRenderingExtent(void* display, int& width, int& height)
{
    GetScriptDisplaySystemExtent(display, width, height);
}

void GetScriptDisplayRenderingBuffers(void* display, ScriptRenderBuffer& color, ScriptRenderBuffer& depth)
{
    RenderSurfaceHandle colorSurface;
    RenderSurfaceHandle depthSurface;
    GetDisplayRenderBuffers(ScreenOf(display), &colorSurface, &depthSurface);
    color.bufferPtr = colorSurface.object;
    depth.bufferPtr = depthSurface.object;
}

void SetScriptDisplayRenderingResolution(void* display, int width, int height)
{
    SetDisplayRenderingResolution(ScreenOf(display), SizeOf(width), SizeOf(height));
}
