#pragma once

#include "Platform/GLContext/GLES2Api.h"

// The GL values of the engine's render-state codes. A code outside its table logs an error
// naming it and gives the table's first value.
GLenum TranslateCompareFunction(int function);
GLenum TranslateBlendFactor(int factor);
GLenum TranslateBlendOp(int op);
GLenum TranslateStencilOp(int op);

// GL_TEXTURE_2D for 2, GL_TEXTURE_CUBE_MAP for 4, -1 for 1 and 3 (no target), 0 otherwise.
int TranslateTextureDimension(int dimension);
GLenum TranslateWrapMode(int wrap);
// Magnification, and minification with mip maps, of a filter mode.
GLenum TranslateMagFilter(int filter);
GLenum TranslateMipMinFilter(int filter);
