/*
 * Holds the installed render manager in one seam slot, which the setter fills and the getter reads
 * for the cameras.
 */
#include "Runtime/Camera/RenderManagerInterface.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<IRenderManager> s_IRenderManager{"IRenderManager", SeamNeed::kRequired};
const SeamListing s_IRenderManagerListing{s_IRenderManager};
}

IRenderManager* GetIRenderManager()
{
    return s_IRenderManager.Get();
}

void SetIRenderManager(IRenderManager* manager)
{
    s_IRenderManager.Set(manager);
}
