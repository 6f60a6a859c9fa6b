#include "Runtime/Scene/RendererComponents.h"

namespace
{
constinit IRendererComponents* s_Components = nullptr;
}

IRendererComponents* GetIRendererComponents()
{
    return s_Components;
}

void SetIRendererComponents(IRendererComponents* components)
{
    s_Components = components;
}
