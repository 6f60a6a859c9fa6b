/*
 * Forwards the steps shared by GLES2 draws to the real device, which holds the topology, the
 * colour flag and the frame statistics.
 */
#include "Runtime/GfxDevice/GLES20/DrawCallGLES20.h"

#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"

void SetDrawTopologyGLES20(GfxPrimitiveType topology)
{
    GetRealGLES20Device().SetDrawTopology(topology);
}

void SetVertexColorsPresentGLES20(bool present)
{
    GetRealGLES20Device().SetVertexColorsPresent(present);
}

void CountDrawCallGLES20(int primitives, int vertices, int64_t ticks)
{
    GetRealGLES20Device().GetFrameStats().AddDrawCall(primitives, vertices, ticks);
}
