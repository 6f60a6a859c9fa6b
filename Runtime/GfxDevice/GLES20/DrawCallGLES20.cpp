#include "Runtime/GfxDevice/GLES20/DrawCallGLES20.h"

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"

namespace
{
GfxDeviceGLES20& Device()
{
    return static_cast<GfxDeviceGLES20&>(GetRealGfxDevice());
}
}

void SetDrawTopologyGLES20(int topology)
{
    Device().SetDrawTopology(topology);
}

void SetVertexColorsPresentGLES20(bool present)
{
    Device().SetVertexColorsPresent(present);
}

void CountDrawCallGLES20(int primitives, int vertices, int64_t ticks)
{
    Device().GetFrameStats().AddDrawCall(primitives, vertices, ticks);
}
