#pragma once

#include "Platform/GLContext/GLES2Api.h"

typedef void(GL_APIENTRY* PFNGLQUERYCOUNTERNVPROC)(GLuint id, GLenum target);
typedef void(GL_APIENTRY* PFNGLGETQUERYOBJECTUI64VNVPROC)(GLuint id, GLenum pname, GLuint64* params);

// The optional GL entry points the device may call, each null when its name does not resolve.
// GLES2 code calls optional functions only through this record.
struct ExtensionEntryPoints
{
    PFNGLPUSHGROUPMARKEREXTPROC PushGroupMarkerEXT;
    PFNGLPOPGROUPMARKEREXTPROC PopGroupMarkerEXT;
    PFNGLDISCARDFRAMEBUFFEREXTPROC DiscardFramebufferEXT;
    PFNGLGENQUERIESEXTPROC GenQueriesEXT;
    PFNGLDELETEQUERIESEXTPROC DeleteQueriesEXT;
    PFNGLGETQUERYOBJECTUIVEXTPROC GetQueryObjectuivEXT;
    PFNGLGETPROGRAMBINARYOESPROC GetProgramBinaryOES;
    PFNGLPROGRAMBINARYOESPROC ProgramBinaryOES;
    PFNGLMAPBUFFEROESPROC MapBufferOES;
    PFNGLUNMAPBUFFEROESPROC UnmapBufferOES;
    PFNGLMAPBUFFERRANGEEXTPROC MapBufferRangeEXT;
    PFNGLFLUSHMAPPEDBUFFERRANGEEXTPROC FlushMappedBufferRangeEXT;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC RenderbufferStorageMultisampleAPPLE;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC ResolveMultisampleFramebufferAPPLE;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEIMGPROC RenderbufferStorageMultisampleIMG;
    PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEIMGPROC FramebufferTexture2DMultisampleIMG;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEEXTPROC RenderbufferStorageMultisampleEXT;
    PFNGLFRAMEBUFFERTEXTURE2DMULTISAMPLEEXTPROC FramebufferTexture2DMultisampleEXT;
    PFNGLDRAWBUFFERSNVPROC DrawBuffersNV;
    PFNGLQUERYCOUNTERNVPROC QueryCounterNV;
    PFNGLGETQUERYOBJECTUI64VNVPROC GetQueryObjectui64vNV;
    PFNGLALPHAFUNCQCOMPROC AlphaFuncQCOM;
};

// The process-wide record; all null until LoadGLExtensionEntryPoints.
const ExtensionEntryPoints& GetExtensionEntryPoints();

// Resolves every entry point by name through the current GL table.
void LoadGLExtensionEntryPoints();

// Address of one optional entry point, or null.
void* GetGLExtensionProc(const char* name);
