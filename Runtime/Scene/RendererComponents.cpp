#include "Runtime/Scene/RendererComponents.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<IRendererComponents> s_Components{"IRendererComponents", SeamNeed::kRequired};
const SeamListing s_ComponentsListing{s_Components};
}

IRendererComponents* GetIRendererComponents()
{
    return s_Components.Get();
}

void SetIRendererComponents(IRendererComponents* components)
{
    s_Components.Set(components);
}
