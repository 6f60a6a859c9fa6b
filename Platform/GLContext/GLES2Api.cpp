/*
 * Holds the active GL function table, at first one whose entries are generated from the function
 * list in member order; setting a table advances a generation counter.
 */
#include "Platform/GLContext/GLES2Api.h"

#include <EGL/egl.h>

namespace
{
void* GetEGLProcAddress(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

const GLES2Api kRealGLES2Api = {
#define TAMSO_GLES2_API_REAL(result, name, parameters, arguments) &gl##name,
    TAMSO_GLES2_CORE_FUNCTIONS(TAMSO_GLES2_API_REAL)
#undef TAMSO_GLES2_API_REAL
    &GetEGLProcAddress,
};

unsigned s_Generation = 0;
}

const GLES2Api* g_GLES2Api = &kRealGLES2Api;

const GLES2Api& GetRealGLES2Api()
{
    return kRealGLES2Api;
}

const GLES2Api* SetGLES2Api(const GLES2Api* api)
{
    const GLES2Api* previous = g_GLES2Api;
    g_GLES2Api = api != nullptr ? api : &kRealGLES2Api;
    // Rises even when the same table is set again.
    ++s_Generation;
    return previous;
}

unsigned GetGLES2ApiGeneration()
{
    return s_Generation;
}
