#pragma once

// Logs "EGL: <call> failed (0x%04X)" with the pending eglGetError code.
void LogEGLError(const char* call);
