#pragma once

#include <cstdint>

// The native halves of the scripts' Display calls. A display handle from a script is only a key:
// it is looked up in the display manager's list, and an unknown handle (0 among them) answers
// zeros and changes nothing. Main thread only.

// The record of TamsoEngine.RenderBuffer: an instance ID word and the surface handle, which is
// pointer-sized here.
struct ScriptRenderBuffer
{
    int32_t renderTextureInstanceID = 0;
    void* bufferPtr = nullptr;
};

// Both extents are the display surface's pixel size.
void GetScriptDisplaySystemExtent(void* display, int& width, int& height);
void GetScriptDisplayRenderingExtent(void* display, int& width, int& height);
// Writes the surface handles into the second word of each record.
void GetScriptDisplayRenderingBuffers(void* display, ScriptRenderBuffer& color, ScriptRenderBuffer& depth);
// A negative size counts as 0.
void SetScriptDisplayRenderingResolution(void* display, int width, int height);
