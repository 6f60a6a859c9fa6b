#include "Runtime/Camera/RenderManagerInterface.h"

namespace
{
constinit IRenderManager* s_RenderManager = nullptr;
}

IRenderManager* GetIRenderManager()
{
    return s_RenderManager;
}

void SetIRenderManager(IRenderManager* manager)
{
    s_RenderManager = manager;
}
