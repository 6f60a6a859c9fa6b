#include "Runtime/BaseClasses/AnimationBinding.h"

namespace
{
constinit IAnimationBindingRegistry* s_Registry = nullptr;
}

IAnimationBindingRegistry* GetAnimationBindingRegistry()
{
    return s_Registry;
}

void SetAnimationBindingRegistry(IAnimationBindingRegistry* registry)
{
    s_Registry = registry;
}
