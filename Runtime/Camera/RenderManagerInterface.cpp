#include "Runtime/Camera/RenderManagerInterface.h"

namespace
{
constinit IRenderManager* s_IRenderManager = nullptr;
}

IRenderManager* GetIRenderManager()
{
    return s_IRenderManager;
}

void SetIRenderManager(IRenderManager* manager)
{
    s_IRenderManager = manager;
}
