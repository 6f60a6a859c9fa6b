#pragma once

#include "Runtime/Utilities/Seam.h"

// The time manager's clock as the subsystems beside and below it read it: delayed calls fall due
// by its game time and frame count, the input's key repeat and axis smoothing step by its delta
// time. The time manager's class registers it; while none is registered all three read 0.
class IGameClock
{
public:
    // Seconds of game time; the time of the fixed step being run while the fixed-step loop runs.
    virtual double GetCurTime() = 0;
    virtual int GetFrameCount() = 0;
    // Seconds the current frame advanced the active clock.
    virtual float GetDeltaTime() = 0;

protected:
    ~IGameClock() = default;
};
template<> Seam<IGameClock> Seams::Slot<IGameClock>;

