#include "Runtime/BaseClasses/AnimationBinding.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<IAnimationBindingRegistry> s_Registry{"IAnimationBindingRegistry", SeamNeed::kRequired};
const SeamListing s_RegistryListing{s_Registry};
}

IAnimationBindingRegistry* GetAnimationBindingRegistry()
{
    return s_Registry.Get();
}

void SetAnimationBindingRegistry(IAnimationBindingRegistry* registry)
{
    s_Registry.Set(registry);
}
