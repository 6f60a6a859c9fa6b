#pragma once

#include "Runtime/Utilities/EngineString.h"

struct GraphicsCaps;

// What the capability probe needs to know about the machine, from the application layer's
// device information.
struct GLES2HostInfo
{
    int physicalMemoryMB = 0;           // 0 when unknown
    int deviceGeneration = 0;
    const char* systemVersion = "";     // "major.minor[.patch]"
};

// Fills the capability record from the current GL context: strings, limits, extensions,
// optional entry points, render-texture format tests and the GPU-family flags.
void ProbeGLES20Caps(GraphicsCaps& caps, const GLES2HostInfo& host);

// The string fields, printed with the extension list to the console, and the video memory.
void ProbeGLStrings(GraphicsCaps& caps, int physicalMemoryMB);

// The text after "OpenGL ES <digit...> " of a GL_VERSION string, else "n/a".
EngineString ParseDriverLibraryString(const char* version);

// (next power of two >= physical memory) / 4; 0 when the memory is unknown (0 or less).
float VideoMemoryMBFromPhysicalMemory(int physicalMemoryMB);

// Position of the text in the renderer string, or -1.
int FindInRendererString(const GraphicsCaps& caps, const char* text);

// Numeric comparison of dotted version texts: negative, 0 or positive like strcmp.
int CompareVersionStrings(const char* a, const char* b);
