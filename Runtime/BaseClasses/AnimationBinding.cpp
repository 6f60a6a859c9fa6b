#include "Runtime/BaseClasses/AnimationBinding.h"

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IAnimationBindingRegistry> Seams::Slot<IAnimationBindingRegistry>{"IAnimationBindingRegistry", SeamNeed::kRequired};

namespace
{
const SeamListing s_RegistryListing{Seams::Slot<IAnimationBindingRegistry>};
}

