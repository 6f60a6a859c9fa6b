#pragma once

#include "Runtime/Utilities/Seam.h"

// A clock of monotonic seconds that stands in for the system's: the headless player's virtual
// clock, or a test's.
class IRealtimeClock
{
public:
    virtual double GetRealtime() = 0;

protected:
    ~IRealtimeClock() = default;
};
template<> Seam<IRealtimeClock> Seams::Slot<IRealtimeClock>;
