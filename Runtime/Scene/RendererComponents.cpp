/*
 * Defines the slot that holds the registered IRendererComponents and lists it as required.
 */
#include "Runtime/Scene/RendererComponents.h"

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IRendererComponents> Seams::Slot<IRendererComponents>{"IRendererComponents", SeamNeed::kRequired};

namespace
{
const SeamListing s_ComponentsListing{Seams::Slot<IRendererComponents>};
}

