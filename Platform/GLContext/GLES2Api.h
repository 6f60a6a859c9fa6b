#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "Platform/GLContext/GLES2Functions.h"

// The one table through which the engine calls OpenGL ES 2.0: the real library by default,
// a recording double in tests. Members are named after the GL functions without "gl".
struct GLES2Api
{
#define TAMSO_GLES2_API_MEMBER(result, name, parameters, arguments) result(GL_APIENTRY* name) parameters;
    TAMSO_GLES2_CORE_FUNCTIONS(TAMSO_GLES2_API_MEMBER)
#undef TAMSO_GLES2_API_MEMBER

    // The address of an optional entry point by its full name ("glDiscardFramebufferEXT"), or null.
    void* (*GetProcAddress)(const char* name);
};

extern const GLES2Api* g_GLES2Api;

inline const GLES2Api& GetGLES2Api()
{
    return *g_GLES2Api;
}

// The table backed by the system's OpenGL ES library; optional entry points come from EGL.
const GLES2Api& GetRealGLES2Api();

// Routes every later GL call through `api` (null: the real library); returns the previous table.
const GLES2Api* SetGLES2Api(const GLES2Api* api);

// Counts the table changes, so that values cached from GL can tell when to fetch again.
unsigned GetGLES2ApiGeneration();
