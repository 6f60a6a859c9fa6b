#include "Runtime/BaseClasses/GameClock.h"

#include "Runtime/Utilities/Seam.h"

namespace
{
constinit Seam<IGameClock> s_Clock{"IGameClock", SeamNeed::kRequired};
const SeamListing s_ClockListing{s_Clock};
}

IGameClock* GetIGameClock()
{
    return s_Clock.Get();
}

void SetIGameClock(IGameClock* clock)
{
    s_Clock.Set(clock);
}
