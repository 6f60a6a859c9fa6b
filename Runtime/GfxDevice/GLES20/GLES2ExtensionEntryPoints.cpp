/*
 * Holds one static record of optional GL functions and fills it by asking the GL table for each
 * name. Readers get a const reference to that record, so a reference taken before loading sees the
 * pointers once they are filled in. Loading goes through the current GL table, which therefore has
 * to be ready first.
 */
#include "Runtime/GfxDevice/GLES20/GLES2ExtensionEntryPoints.h"

namespace
{
// Zero-initialised, so an entry tested before loading reads as null.
ExtensionEntryPoints s_EntryPoints = {};

// The function type is deduced from the slot, so the cast always matches the field's declared
// signature. Nothing checks the name against the slot, so a mismatched pair would still compile.
template<class Function>
void Resolve(Function& slot, const char* name)
{
    slot = reinterpret_cast<Function>(GetGLExtensionProc(name));
}
}

const ExtensionEntryPoints& GetExtensionEntryPoints()
{
    return s_EntryPoints;
}

void* GetGLExtensionProc(const char* name)
{
    return GetGLES2Api().GetProcAddress(name);
}

void LoadGLExtensionEntryPoints()
{
    // Each slot in the record is assigned again on every call, so loading a second time replaces
    // old pointers, with null where a name no longer resolves. A new field needs its own line here
    // or it stays null.
    ExtensionEntryPoints& e = s_EntryPoints;
    Resolve(e.PushGroupMarkerEXT, "glPushGroupMarkerEXT");
    Resolve(e.PopGroupMarkerEXT, "glPopGroupMarkerEXT");
    Resolve(e.DiscardFramebufferEXT, "glDiscardFramebufferEXT");
    Resolve(e.GenQueriesEXT, "glGenQueriesEXT");
    Resolve(e.DeleteQueriesEXT, "glDeleteQueriesEXT");
    Resolve(e.GetQueryObjectuivEXT, "glGetQueryObjectuivEXT");
    Resolve(e.GetProgramBinaryOES, "glGetProgramBinaryOES");
    Resolve(e.ProgramBinaryOES, "glProgramBinaryOES");
    Resolve(e.MapBufferOES, "glMapBufferOES");
    Resolve(e.UnmapBufferOES, "glUnmapBufferOES");
    Resolve(e.MapBufferRangeEXT, "glMapBufferRangeEXT");
    Resolve(e.FlushMappedBufferRangeEXT, "glFlushMappedBufferRangeEXT");
    Resolve(e.RenderbufferStorageMultisampleAPPLE, "glRenderbufferStorageMultisampleAPPLE");
    Resolve(e.ResolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE");
    Resolve(e.RenderbufferStorageMultisampleIMG, "glRenderbufferStorageMultisampleIMG");
    Resolve(e.FramebufferTexture2DMultisampleIMG, "glFramebufferTexture2DMultisampleIMG");
    Resolve(e.RenderbufferStorageMultisampleEXT, "glRenderbufferStorageMultisampleEXT");
    Resolve(e.FramebufferTexture2DMultisampleEXT, "glFramebufferTexture2DMultisampleEXT");
    Resolve(e.DrawBuffersNV, "glDrawBuffersNV");
    Resolve(e.QueryCounterNV, "glQueryCounterNV");
    Resolve(e.GetQueryObjectui64vNV, "glGetQueryObjectui64vNV");
    Resolve(e.AlphaFuncQCOM, "glAlphaFuncQCOM");
}
