#pragma once

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Math/Vector4.h"

class GfxDeviceGLES20;

// The program stage of every GLES2 draw, given to the device by the GPU-program code: it makes
// the draw's program current (the GLSL program of the pass, or the generated fixed-function
// program of the device state) and answers the built-in uniform slots of that program. Without
// one, the program already current in GL draws with the slots of program stage 1.
class DrawProgramGLES20
{
public:
    virtual ~DrawProgramGLES20() = default;
    // Makes the program current for the fog mode; returns its built-in uniform slots.
    virtual const BuiltinParamIndices& ApplyProgram(GfxDeviceGLES20& device, int fogMode) = 0;
    // Uploads the per-draw scale vector through the program's value cache (dimension 1-4).
    virtual void SetScaleVector(int location, int dimension, const Vector4f& value) = 0;
    // Uploads the renderer's per-draw material properties to the program and empties them.
    virtual void ApplyMaterialProperties(GfxDeviceGLES20& device) = 0;
};
