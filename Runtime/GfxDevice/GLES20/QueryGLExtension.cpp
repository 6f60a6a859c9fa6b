/*
 * Answers extension queries from a cached copy of the GL extension string, read again when the
 * generation of the GL table differs from the cached one.
 */
#include "Runtime/GfxDevice/GLES20/QueryGLExtension.h"

#include "Platform/GLContext/GLES2Api.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/EngineString.h"

namespace
{
struct ExtensionStringCache
{
    bool fetched = false;
    unsigned generation = 0;
    bool present = false;
    EngineString text;
};
}

bool QueryGLExtension(const char* name)
{
    static ExtensionStringCache cache;
    if (!cache.fetched || cache.generation != GetGLES2ApiGeneration())
    {
        const char* text = reinterpret_cast<const char*>(GetGLES2Api().GetString(GL_EXTENSIONS));
        // Set even when GL returns null, so a missing string is not fetched again on each call.
        cache.fetched = true;
        cache.generation = GetGLES2ApiGeneration();
        cache.present = text != nullptr;
        cache.text = text != nullptr ? text : "";
    }
    return cache.present && FindExtensionInList(cache.text.c_str(), name);
}
