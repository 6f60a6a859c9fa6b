/*
 * Formats and logs EGL failures; eglGetError resets the code it reads, so this must run straight
 * after the failing call.
 */
#include "Platform/GLContext/EGLErrors.h"

#include <EGL/egl.h>
#include <cstdio>

#include "Runtime/Utilities/Log.h"

void LogEGLError(const char* call)
{
    char message[128];
    std::snprintf(message, sizeof(message), "EGL: %s failed (0x%04X)", call, static_cast<unsigned>(eglGetError()));
    ErrorString(message);
}
