#include "Runtime/BaseClasses/GameClock.h"

#include "Runtime/Utilities/Seam.h"

template<> constinit Seam<IGameClock> Seams::Slot<IGameClock>{"IGameClock", SeamNeed::kRequired};

namespace
{
const SeamListing s_ClockListing{Seams::Slot<IGameClock>};
}

