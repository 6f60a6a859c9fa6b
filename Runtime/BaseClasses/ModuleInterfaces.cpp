#include "Runtime/BaseClasses/ModuleInterfaces.h"

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IAudio> Seams::Slot<IAudio>{"IAudio", SeamNeed::kRequired};
template<> constinit Seam<IPhysics> Seams::Slot<IPhysics>{"IPhysics", SeamNeed::kRequired};
template<> constinit Seam<IPhysics2D> Seams::Slot<IPhysics2D>{"IPhysics2D", SeamNeed::kRequired};
template<> constinit Seam<IRaycast> Seams::Slot<IRaycast>{"IRaycast", SeamNeed::kRequired};
template<> constinit Seam<IAnimation> Seams::Slot<IAnimation>{"IAnimation", SeamNeed::kRequired};
template<> constinit Seam<ITerrainManager> Seams::Slot<ITerrainManager>{"ITerrainManager", SeamNeed::kRequired};
template<> constinit Seam<IAnimationStateNetworkProvider> Seams::Slot<IAnimationStateNetworkProvider>{"IAnimationStateNetworkProvider", SeamNeed::kRequired};

namespace
{
const SeamListing s_ModuleInterfacesSeams{Seams::Slot<IAudio>, Seams::Slot<IPhysics>, Seams::Slot<IPhysics2D>, Seams::Slot<IRaycast>, Seams::Slot<IAnimation>, Seams::Slot<ITerrainManager>,
                                          Seams::Slot<IAnimationStateNetworkProvider>};
}

